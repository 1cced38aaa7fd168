// Lagetrans.cs - the lagetrans libraries for .NET (C#, VB.NET, F#): one
// source file to add to a project.
//
//   Lagetrans.NativeMethods   the seven exports of lagetrans.dll (lagetrans.h),
//                             declared as a Windows application declares
//                             them: one point per call, every file read again
//   Lagetrans.Transformer     prepared transformations over the C interface
//                             of lagetrans_prepared.dll (lagetrans/prepared.h):
//                             the directory read once, arrays in and out on
//                             all cores, IDisposable
//   Lagetrans.LagetransException
//                             a failure with the library's code and German text
//
// using (var gk3ToUtm32 = new Lagetrans.Transformer("data\\systems", 103, 432,
//                                                   Lagetrans.HeightMode.Normal))
// {
//     Lagetrans.TransformResult r = gk3ToUtm32.Transform(xs, ys, hs);
//     r.ThrowIfAnyFailed();      // or look at r.Codes
//     // r.X, r.Y (northing / easting or latitude / longitude), r.EllipsoidalHeight,
//     // r.NormalHeight
// }
//
// Results are those of trans_dll to the last bit. The DLLs (64 bit) go
// beside the program; on Linux (Mono) the same names find liblagetrans.so
// and liblagetrans_prepared.so.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Lagetrans
{
    // ------------------------------------------------------------------
    // The seven exports of lagetrans.dll

    /// <summary>The seven functions of lagetrans.dll (lagetrans.h), with the
    /// buffer sizes the header documents (in UTF-16 units, terminator
    /// included). Texts are UTF-16 (wchar_t); the library keeps the low 8
    /// bits of each unit (Latin-1).</summary>
    public static class NativeMethods
    {
        public const string Library = "lagetrans";

        public const int SystemNameSize = 100;
        public const int EllipsoidNameSize = 11;
        public const int ProjectionTypeSize = 14;
        public const int FileNameSize = 100;
        public const int MaxSystems = 100;
        public const int RecordSize = 36;
        public const int MessageSize = 230;

        /// <summary>out (4): x, y, z, z.</summary>
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int test_dll(double x, double y, double z, [Out] double[] output);

        /// <summary>lagestatus, entryCodes: MaxSystems each; fileNames:
        /// MaxSystems slots of FileNameSize units (slot i at i * FileNameSize).</summary>
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int translD_dll(string directory, ref int scrambledFlag, out int count,
                                             [Out] int[] lagestatus, [Out] int[] entryCodes,
                                             [Out] char[] fileNames);

        /// <summary>systemName: SystemNameSize, ellipsoidName: EllipsoidNameSize,
        /// projectionType: ProjectionTypeSize, record: RecordSize doubles.</summary>
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int transla_dll(string directory, string fileName, int scrambledFlag,
                                             int lagestatus, StringBuilder systemName,
                                             StringBuilder ellipsoidName,
                                             StringBuilder projectionType, [Out] double[] record);

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int translz_dll(string directory, string fileName, int scrambledFlag,
                                             int lagestatus, StringBuilder systemName,
                                             StringBuilder ellipsoidName,
                                             StringBuilder projectionType, out int zoneNumber,
                                             [Out] double[] record);

        /// <summary>input: 3 doubles, output: 4 doubles, records: RecordSize.</summary>
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int transr_dll(double[] input, string sourceType, string targetType,
                                            [Out] double[] output, string sourceEllipsoid,
                                            double[] sourceRecord, string targetEllipsoid,
                                            double[] targetRecord, int zoneNumber,
                                            int sourceHeightFlag, int targetHeightFlag,
                                            string directory);

        /// <summary>heightMode: "N" for normal heights, "E" ellipsoidal (its
        /// first byte is read); output: 4 doubles; entryCodes: 2; names as for
        /// transla_dll.</summary>
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int trans_dll(double x, double y, double z, int sourceLagestatus,
                                           int targetLagestatus, string directory,
                                           string heightMode, [Out] double[] output,
                                           StringBuilder sourceName, [Out] int[] entryCodes,
                                           StringBuilder sourceEllipsoid,
                                           StringBuilder sourceType, StringBuilder targetName,
                                           StringBuilder targetEllipsoid,
                                           StringBuilder targetType);

        /// <summary>message: MessageSize units (enough for file names up to 139).</summary>
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern void transfm_dll(int code, string fileName, StringBuilder message);
    }

    // ------------------------------------------------------------------
    // The C interface of lagetrans_prepared.dll

    /// <summary>Declarations of lagetrans/prepared.h (the UTF-16 variants).</summary>
    internal static class PreparedMethods
    {
        public const string Library = "lagetrans_prepared";
        public const int TextSize = 1024;  // LAGETRANS_TEXT_SIZE
        public const int TextTruncated = -6;

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_prepared_version();

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_message_utf16(int code, string file, [Out] char[] text,
                                                         int size, out int needed);

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_error_code(IntPtr error, out int code);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_error_lagestatus(IntPtr error, out int lagestatus);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_error_text_utf16(IntPtr error, [Out] char[] text,
                                                            int size, out int needed);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_error_file_utf16(IntPtr error, [Out] char[] text,
                                                            int size, out int needed);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_error_free(IntPtr error);

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_options_open(out OptionsHandle options);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_options_close(IntPtr options);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_options_set_height_mode(OptionsHandle options,
                                                                   int heightMode);

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_options_set_evaluation(OptionsHandle options, int evaluation);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_options_set_grids(OptionsHandle options, int grids);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_options_add_grid_utf16(OptionsHandle options, string path);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_options_set_grid_fallback(OptionsHandle options, int fallback);

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_directory_open_utf16(string path,
                                                                out DirectoryHandle directory,
                                                                out IntPtr error);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_directory_close(IntPtr directory);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_directory_system_count(DirectoryHandle directory,
                                                                  out int count);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_directory_system(DirectoryHandle directory, int index,
                                                            out int lagestatus, out int entryCode,
                                                            out int code, out int zoneNumber,
                                                            out int kind);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_directory_system_text_utf16(
            DirectoryHandle directory, int index, int field, [Out] char[] text, int size,
            out int needed);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_directory_crs_utf16(DirectoryHandle directory,
                                                               int lagestatus, out int found,
                                                               [Out] char[] text, int size,
                                                               out int needed);

        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transformation_open(
            DirectoryHandle directory, int source, int target, OptionsHandle options,
            out TransformationHandle transformation, out IntPtr error);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transformation_close(IntPtr transformation);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transformation_system_text_utf16(
            TransformationHandle transformation, int role, int field, [Out] char[] text, int size,
            out int needed);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transformation_datum_step_text_utf16(
            TransformationHandle transformation, [Out] char[] text, int size, out int needed);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transformation_message_utf16(
            TransformationHandle transformation, int code, [Out] char[] text, int size,
            out int needed);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_check_source(TransformationHandle transformation,
                                                        double x, double y, double h,
                                                        out int fit);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transform_point(TransformationHandle transformation,
                                                           double x, double y, double h,
                                                           [Out] double[] output);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transform_points(TransformationHandle transformation,
                                                            long count, double[] input,
                                                            [Out] double[] output,
                                                            [Out] int[] codes, int threads);
        [DllImport(Library, CharSet = CharSet.Unicode, ExactSpelling = true)]
        public static extern int lagetrans_transform_arrays(
            TransformationHandle transformation, long count, double[] x, double[] y, double[] h,
            [Out] double[] xOut, [Out] double[] yOut, [Out] double[] hOut, [Out] double[] HOut,
            [Out] int[] codes, int threads);

        // A text through a getter of the interface: the buffer of
        // LAGETRANS_TEXT_SIZE units, or one of the size it needs.
        public delegate int TextGetter(char[] text, int size, out int needed);

        public static string Text(TextGetter get)
        {
            char[] buffer = new char[TextSize];
            int needed;
            int status = get(buffer, buffer.Length, out needed);
            if (status == TextTruncated)
            {
                buffer = new char[needed];
                status = get(buffer, buffer.Length, out needed);
            }
            Check(status);
            return new string(buffer, 0, Math.Max(0, needed - 1));
        }

        // Throws for a code of the interface (< 0) or of the library.
        public static void Check(int status)
        {
            if (status != 0) throw new LagetransException(status, Transformer.Message(status), "", 0);
        }

        // The exception of a failed open call, from its error handle.
        public static LagetransException Failure(int status, IntPtr error)
        {
            if (error == IntPtr.Zero)
            {
                return new LagetransException(status, Transformer.Message(status), "", 0);
            }
            try
            {
                int code, lagestatus;
                lagetrans_error_code(error, out code);
                lagetrans_error_lagestatus(error, out lagestatus);
                string text = Text((char[] t, int s, out int n) =>
                                   lagetrans_error_text_utf16(error, t, s, out n));
                string file = Text((char[] t, int s, out int n) =>
                                   lagetrans_error_file_utf16(error, t, s, out n));
                return new LagetransException(code, text, file, lagestatus);
            }
            finally
            {
                lagetrans_error_free(error);
            }
        }
    }

    internal sealed class OptionsHandle : SafeHandle
    {
        private OptionsHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle()
        {
            return PreparedMethods.lagetrans_options_close(handle) == 0;
        }
    }

    internal sealed class DirectoryHandle : SafeHandle
    {
        private DirectoryHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle()
        {
            return PreparedMethods.lagetrans_directory_close(handle) == 0;
        }
    }

    internal sealed class TransformationHandle : SafeHandle
    {
        private TransformationHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle()
        {
            return PreparedMethods.lagetrans_transformation_close(handle) == 0;
        }
    }

    // ------------------------------------------------------------------
    // The .NET classes

    /// <summary>A failure with the library's result code and German text:
    /// loading a directory or preparing a transformation (trans_dll's codes:
    /// 93 for a Lagestatus the catalogue lacks, 7 to 89 for definition files,
    /// 1, 2, 100, ... for the catalogue), a point that failed (with its
    /// index), or a code below 0 of the interface itself.</summary>
    public class LagetransException : Exception
    {
        public int Code { get; private set; }
        /// <summary>The German text alone, naming File where it names a file.</summary>
        public string Text { get; private set; }
        /// <summary>The file the code concerns, or "".</summary>
        public string File { get; private set; }
        /// <summary>The Lagestatus looked for (code 93), else 0.</summary>
        public int Lagestatus { get; private set; }
        /// <summary>The index of the failed point, or -1.</summary>
        public long PointIndex { get; private set; }

        public LagetransException(int code, string text, string file, int lagestatus,
                                  long pointIndex = -1)
            : base(Describe(code, text, pointIndex))
        {
            Code = code;
            Text = text;
            File = file;
            Lagestatus = lagestatus;
            PointIndex = pointIndex;
        }

        private static string Describe(int code, string text, long pointIndex)
        {
            string message = "code " + code + (text.Length > 0 ? ": " + text : "");
            return pointIndex >= 0 ? message + " (point " + pointIndex + ")" : message;
        }
    }

    public enum HeightMode
    {
        /// <summary>Input heights are ellipsoidal heights (trans_dll's "E").</summary>
        Ellipsoidal = 0,
        /// <summary>Input heights are normal heights ("N").</summary>
        Normal = 1
    }

    public enum Evaluation
    {
        /// <summary>The exports' evaluation: trans_dll's results to the last bit.</summary>
        Reference = 0,
        /// <summary>Kernels of fixed cost, about four times faster; within 1 um
        /// of the reference (0.02 mm where a Soldner system is involved).</summary>
        Fast = 1
    }

    /// <summary>How a Transformer is computed beside its two systems.</summary>
    public sealed class TransformerOptions
    {
        public HeightMode Heights = HeightMode.Ellipsoidal;
        public Evaluation Evaluation = Evaluation.Reference;
        /// <summary>The datum grids (NTv2): null, as the directory's
        /// "grids.txt" says; empty, the seven parameters (trans_dll's bits);
        /// else these files in priority order.</summary>
        public string[] Grids;
        /// <summary>Points outside every grid: transformed with the seven
        /// parameters and marked (code 2000, or 3000 + c) instead of failing
        /// with 801.</summary>
        public bool GridFallback;
    }

    /// <summary>How a point fits its source system (Transformer.CheckSource).</summary>
    public enum SourceFit
    {
        Fits = 0,
        NotFinite = 1,
        WrongZone = 2,
        BeyondQuadrant = 3,
        LatitudeRange = 4,
        LongitudeRange = 5,
        FarFromSurface = 6
    }

    /// <summary>The results of a batch: per point x, y, the ellipsoidal
    /// height (or geocentric Z), the normal height (or the input height) and
    /// the result code (0; 1 to 999 with the point all 0; from 1000 on, the
    /// height model failed, with the complete point).</summary>
    public sealed class TransformResult
    {
        public double[] X, Y, EllipsoidalHeight, NormalHeight;
        public int[] Codes;
        internal Transformer Owner;

        /// <summary>Throws LagetransException for the first point with a code
        /// other than 0.</summary>
        public void ThrowIfAnyFailed()
        {
            for (long i = 0; i < Codes.LongLength; ++i)
            {
                if (Codes[i] != 0)
                {
                    throw new LagetransException(Codes[i], Owner.PointMessage(Codes[i]), "", 0, i);
                }
            }
        }
    }

    /// <summary>A directory of reference systems read once; shared by any
    /// number of transformers and threads.</summary>
    public sealed class SystemDirectory : IDisposable
    {
        internal readonly DirectoryHandle Handle;

        /// <summary>Reads the catalogue "DEFAULT", every definition file, the
        /// height model and "crs.txt" of path (at most 99 characters).</summary>
        public SystemDirectory(string path)
        {
            if (path == null) throw new ArgumentNullException("path");
            IntPtr error;
            int status = PreparedMethods.lagetrans_directory_open_utf16(path, out Handle, out error);
            if (status != 0) throw PreparedMethods.Failure(status, error);
        }

        /// <summary>The Lagestatus of the catalogue's entries, in its order.</summary>
        public int[] Lagestatus
        {
            get
            {
                int count;
                PreparedMethods.Check(PreparedMethods.lagetrans_directory_system_count(Handle, out count));
                int[] lagestatus = new int[count];
                for (int i = 0; i < count; ++i)
                {
                    int entryCode, code, zone, kind;
                    PreparedMethods.Check(PreparedMethods.lagetrans_directory_system(
                        Handle, i, out lagestatus[i], out entryCode, out code, out zone, out kind));
                }
                return lagestatus;
            }
        }

        /// <summary>The name of entry index (field 0), ellipsoid (1), type
        /// (2), file name (3) or path (4).</summary>
        public string SystemText(int index, int field)
        {
            return PreparedMethods.Text((char[] t, int s, out int n) =>
                PreparedMethods.lagetrans_directory_system_text_utf16(Handle, index, field, t, s, out n));
        }

        /// <summary>The CRS of a Lagestatus from "crs.txt", or null.</summary>
        public string Crs(int lagestatus)
        {
            int found = 0;
            string text = PreparedMethods.Text((char[] t, int s, out int n) =>
                PreparedMethods.lagetrans_directory_crs_utf16(Handle, lagestatus, out found, t, s, out n));
            return found != 0 ? text : null;
        }

        public void Dispose() { Handle.Dispose(); }
    }

    /// <summary>A transformation between two Lagestatus, prepared once:
    /// immutable, usable by any number of threads at once.</summary>
    public sealed class Transformer : IDisposable
    {
        private readonly TransformationHandle handle;

        public Transformer(string directory, int source, int target,
                           HeightMode heights = HeightMode.Ellipsoidal)
            : this(directory, source, target, new TransformerOptions { Heights = heights }) { }

        public Transformer(string directory, int source, int target, TransformerOptions options)
        {
            using (var loaded = new SystemDirectory(directory))
            {
                handle = Open(loaded, source, target, options);
            }
        }

        /// <summary>A transformer of a loaded directory (which may be
        /// disposed before the transformer).</summary>
        public Transformer(SystemDirectory directory, int source, int target,
                           HeightMode heights = HeightMode.Ellipsoidal)
            : this(directory, source, target, new TransformerOptions { Heights = heights }) { }

        public Transformer(SystemDirectory directory, int source, int target, TransformerOptions options)
        {
            if (directory == null) throw new ArgumentNullException("directory");
            handle = Open(directory, source, target, options);
        }

        private static TransformationHandle Open(SystemDirectory directory, int source, int target,
                                                 TransformerOptions chosen)
        {
            if (chosen == null) throw new ArgumentNullException("options");
            OptionsHandle options;
            PreparedMethods.Check(PreparedMethods.lagetrans_options_open(out options));
            using (options)
            {
                PreparedMethods.Check(PreparedMethods.lagetrans_options_set_height_mode(options, (int)chosen.Heights));
                PreparedMethods.Check(PreparedMethods.lagetrans_options_set_evaluation(options, (int)chosen.Evaluation));
                if (chosen.Grids != null)
                {
                    PreparedMethods.Check(PreparedMethods.lagetrans_options_set_grids(options, 2));
                    foreach (string grid in chosen.Grids)
                    {
                        if (grid == null) throw new ArgumentNullException("options.Grids");
                        PreparedMethods.Check(PreparedMethods.lagetrans_options_add_grid_utf16(options, grid));
                    }
                }
                PreparedMethods.Check(PreparedMethods.lagetrans_options_set_grid_fallback(options, chosen.GridFallback ? 1 : 0));
                TransformationHandle opened;
                IntPtr error;
                int status = PreparedMethods.lagetrans_transformation_open(
                    directory.Handle, source, target, options, out opened, out error);
                if (status != 0) throw PreparedMethods.Failure(status, error);
                return opened;
            }
        }

        /// <summary>The German text of any result code, as transfm_dll gives it.</summary>
        public static string Message(int code, string file = "")
        {
            char[] text = new char[PreparedMethods.TextSize];
            int needed;
            PreparedMethods.lagetrans_message_utf16(code, file, text, text.Length, out needed);
            return new string(text, 0, Math.Max(0, Math.Min(needed, text.Length) - 1));
        }

        /// <summary>The text of a point's code, naming this transformation's
        /// height model for codes from 1000 on.</summary>
        public string PointMessage(int code)
        {
            return PreparedMethods.Text((char[] t, int s, out int n) =>
                PreparedMethods.lagetrans_transformation_message_utf16(handle, code, t, s, out n));
        }

        /// <summary>Name (field 0), ellipsoid (1), type (2), file name (3) or
        /// path (4) of the source (role 0) or target (role 1).</summary>
        public string SystemText(int role, int field)
        {
            return PreparedMethods.Text((char[] t, int s, out int n) =>
                PreparedMethods.lagetrans_transformation_system_text_utf16(handle, role, field, t, s, out n));
        }

        /// <summary>The datum step in English: "seven parameters ..." or one
        /// line a grid with its direction and extent.</summary>
        public string DatumStep
        {
            get
            {
                return PreparedMethods.Text((char[] t, int s, out int n) =>
                    PreparedMethods.lagetrans_transformation_datum_step_text_utf16(handle, t, s, out n));
            }
        }

        public SourceFit CheckSource(double x, double y, double h)
        {
            int fit;
            PreparedMethods.Check(PreparedMethods.lagetrans_check_source(handle, x, y, h, out fit));
            return (SourceFit)fit;
        }

        /// <summary>One point; output: 4 doubles (x, y, h, H). Returns the
        /// point's code.</summary>
        public int Transform(double x, double y, double h, double[] output)
        {
            if (output == null || output.Length < 4) throw new ArgumentException("output needs 4 doubles");
            int code = PreparedMethods.lagetrans_transform_point(handle, x, y, h, output);
            if (code < 0) PreparedMethods.Check(code);
            return code;
        }

        /// <summary>Points interleaved: input x, y, h per point (3 n),
        /// output x, y, h, H per point (4 n), codes n (may be null).
        /// threads: 0 for all cores.</summary>
        public void Transform(double[] input, double[] output, int[] codes, int threads = 0)
        {
            if (input == null || output == null) throw new ArgumentNullException(input == null ? "input" : "output");
            long count = input.LongLength / 3;
            if (input.LongLength != 3 * count || output.LongLength < 4 * count ||
                (codes != null && codes.LongLength < count))
            {
                throw new ArgumentException("input holds 3 doubles a point, output 4, codes 1");
            }
            PreparedMethods.Check(PreparedMethods.lagetrans_transform_points(handle, count, input, output, codes, threads));
        }

        /// <summary>Points in separate arrays (h may be null: heights 0).</summary>
        public TransformResult Transform(double[] x, double[] y, double[] h = null, int threads = 0)
        {
            if (x == null || y == null) throw new ArgumentNullException(x == null ? "x" : "y");
            long count = x.LongLength;
            if (y.LongLength != count || (h != null && h.LongLength != count))
            {
                throw new ArgumentException("x, y and h must be of the same length");
            }
            var result = new TransformResult
            {
                X = new double[count], Y = new double[count],
                EllipsoidalHeight = new double[count], NormalHeight = new double[count],
                Codes = new int[count], Owner = this
            };
            PreparedMethods.Check(PreparedMethods.lagetrans_transform_arrays(
                handle, count, x, y, h, result.X, result.Y, result.EllipsoidalHeight,
                result.NormalHeight, result.Codes, threads));
            return result;
        }

        public void Dispose() { handle.Dispose(); }
    }
}
