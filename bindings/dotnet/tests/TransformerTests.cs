// Tests of the .NET binding (Lagetrans.cs), run with Mono against the Linux
// libraries by bindings/dotnet/run-tests.sh:
//
//   mono TransformerTests.exe DIRECTORY DUMP FAST_DUMP
//
// writes the Transformer's results over every pair of the systems of
// DIRECTORY to DUMP, and those of the fast evaluation to FAST_DUMP, in the
// form of "prepared_dump --bits [--fast]" (the C program's, compared byte for
// byte by the script), then checks the seven exports
// against the Transformer to the last bit, the failures with their codes
// and German texts, a disposed Transformer, and one Transformer on several
// threads. Prints a line per check; exits 0 only when all passed.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using Lagetrans;

static class TransformerTests
{
    const int SeedSystem = 910;  // ETRS89 geographic
    static int failed;

    static void Check(bool ok, string what)
    {
        Console.WriteLine((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) ++failed;
    }

    static string Bits(double value)
    {
        return BitConverter.DoubleToInt64Bits(value).ToString("x16");
    }

    static bool SameBits(double a, double b)
    {
        return BitConverter.DoubleToInt64Bits(a) == BitConverter.DoubleToInt64Bits(b);
    }

    // The seed grid carried into system and rounded, as prepared_dump does.
    static List<double[]> PointsIn(SystemDirectory directory, int system)
    {
        var points = new List<double[]>();
        using (var into = new Transformer(directory, SeedSystem, system))
        {
            string type = into.SystemText(1, 2);
            bool geographic = type.StartsWith("Geographisch", StringComparison.Ordinal);
            bool geocentric = type.StartsWith("Geozentrisch", StringComparison.Ordinal);
            var output = new double[4];
            for (int i = 0; i < 110; ++i)
            {
                int row = i / 10, column = i % 10;
                int code = into.Transform(47.3 + 0.7 * row, 6.1 + 0.9 * column, 50.0 + 25.0 * (i % 20), output);
                if (code >= 1 && code < 1000) continue;
                var p = new double[3];
                for (int k = 0; k < 2; ++k)
                {
                    p[k] = geographic ? Math.Round(output[k] * 100.0, MidpointRounding.AwayFromZero) / 100.0
                                      : Math.Round(output[k] / 1000.0, MidpointRounding.AwayFromZero) * 1000.0;
                }
                p[2] = geocentric ? Math.Round(output[2] / 1000.0, MidpointRounding.AwayFromZero) * 1000.0
                                  : Math.Round(output[2], MidpointRounding.AwayFromZero);
                points.Add(p);
            }
        }
        return points;
    }

    // Every pair in both height modes, through the arrays call, checked
    // against the interleaved call.
    static void Dump(string path, string dumpPath, Evaluation evaluation)
    {
        int mismatches = 0;
        using (var directory = new SystemDirectory(path))
        using (var dump = new StreamWriter(dumpPath, false, new UTF8Encoding(false)))
        {
            dump.NewLine = "\n";
            int[] systems = directory.Lagestatus;
            foreach (int source in systems)
            {
                List<double[]> points = PointsIn(directory, source);
                int n = points.Count;
                var x = new double[n]; var y = new double[n]; var h = new double[n];
                var interleaved = new double[3 * n];
                for (int i = 0; i < n; ++i)
                {
                    x[i] = points[i][0]; y[i] = points[i][1]; h[i] = points[i][2];
                    Array.Copy(points[i], 0, interleaved, 3 * i, 3);
                }
                foreach (int target in systems)
                {
                    foreach (HeightMode mode in new[] { HeightMode.Ellipsoidal, HeightMode.Normal })
                    {
                        var options = new TransformerOptions { Heights = mode, Evaluation = evaluation };
                        using (var t = new Transformer(directory, source, target, options))
                        {
                            bool geographic = t.SystemText(1, 2).StartsWith("Geographisch", StringComparison.Ordinal);
                            TransformResult r = t.Transform(x, y, h);
                            var output = new double[4 * n];
                            var codes = new int[n];
                            t.Transform(interleaved, output, codes, 2);
                            for (int i = 0; i < n; ++i)
                            {
                                double[] v = { r.X[i], r.Y[i], r.EllipsoidalHeight[i], r.NormalHeight[i] };
                                for (int k = 0; k < 4; ++k) if (!SameBits(v[k], output[4 * i + k])) ++mismatches;
                                if (codes[i] != r.Codes[i]) ++mismatches;
                                dump.WriteLine(source + " " + target + " " + (mode == HeightMode.Normal ? "N" : "E") +
                                               " " + i + " " + r.Codes[i] + " " + Bits(v[0]) + " " + Bits(v[1]) +
                                               " " + Bits(v[2]) + " " + Bits(v[3]) + (geographic ? " deg" : " m"));
                            }
                        }
                    }
                }
            }
        }
        Check(mismatches == 0, "arrays and interleaved calls agree over every pair (" + evaluation + ")");
    }

    static string Text(StringBuilder b) { return b.ToString(); }

    // The seven exports as a Windows application calls them, against the
    // Transformer.
    static void SevenExports(string path)
    {
        var echo = new double[4];
        Check(NativeMethods.test_dll(1, 2, 3, echo) == 0 && echo[0] == 1 && echo[1] == 2 && echo[2] == 3 && echo[3] == 3,
              "test_dll echoes 1, 2, 3, 3");

        int flag = 0, count;
        var lagestatus = new int[NativeMethods.MaxSystems];
        var entryCodes = new int[NativeMethods.MaxSystems];
        var names = new char[NativeMethods.MaxSystems * NativeMethods.FileNameSize];
        int result = NativeMethods.translD_dll(path, ref flag, out count, lagestatus, entryCodes, names);
        string third = new string(names, 2 * NativeMethods.FileNameSize, NativeMethods.FileNameSize).Split('\0')[0];
        Check(result == 0 && count == 14 && lagestatus[2] == 103 && entryCodes[2] == 31467 && third == "dhdn_gk3",
              "translD_dll lists 14 systems, the third 103 (31467) in dhdn_gk3");

        var sourceName = new StringBuilder(NativeMethods.SystemNameSize);
        var sourceEllipsoid = new StringBuilder(NativeMethods.EllipsoidNameSize);
        var sourceType = new StringBuilder(NativeMethods.ProjectionTypeSize);
        var targetName = new StringBuilder(NativeMethods.SystemNameSize);
        var targetEllipsoid = new StringBuilder(NativeMethods.EllipsoidNameSize);
        var targetType = new StringBuilder(NativeMethods.ProjectionTypeSize);
        var sourceRecord = new double[NativeMethods.RecordSize];
        var targetRecord = new double[NativeMethods.RecordSize];
        int zone;
        int a = NativeMethods.transla_dll(path, "dhdn_gk3", 0, 103, sourceName, sourceEllipsoid, sourceType, sourceRecord);
        int z = NativeMethods.translz_dll(path, "etrs89_utm32", 0, 432, targetName, targetEllipsoid, targetType, out zone, targetRecord);
        Check(a == 0 && z == 0 && Text(sourceType) == "Gauss-Krueger" && Text(targetEllipsoid) == "GRS80" && zone == 32,
              "transla_dll and translz_dll read 103 and 432 (zone 32)");

        var pairs = new[] { new[] { 103, 432 }, new[] { 100, 489 }, new[] { 950, 910 }, new[] { 910, 900 } };
        int points = 0, same = 0;
        using (var directory = new SystemDirectory(path))
        {
            foreach (int[] pair in pairs)
            {
                foreach (HeightMode mode in new[] { HeightMode.Ellipsoidal, HeightMode.Normal })
                {
                    List<double[]> input = PointsIn(directory, pair[0]);
                    // The seven parameters, as trans_dll computes: no grids.
                    var sevenParameters = new TransformerOptions { Heights = mode, Grids = new string[0] };
                    using (var t = new Transformer(directory, pair[0], pair[1], sevenParameters))
                    {
                        foreach (double[] p in input)
                        {
                            var viaDll = new double[4];
                            var viaTransformer = new double[4];
                            var codes = new int[2];
                            int code = NativeMethods.trans_dll(p[0], p[1], p[2], pair[0], pair[1], path,
                                                               mode == HeightMode.Normal ? "N" : "E", viaDll,
                                                               sourceName, codes, sourceEllipsoid, sourceType,
                                                               targetName, targetEllipsoid, targetType);
                            int prepared = t.Transform(p[0], p[1], p[2], viaTransformer);
                            ++points;
                            bool equal = code == prepared;
                            for (int k = 0; k < 4; ++k) equal &= SameBits(viaDll[k], viaTransformer[k]);
                            if (equal) ++same;
                        }
                    }
                }
            }
        }
        Check(points > 300 && same == points, "trans_dll gives the Transformer's bits (" + same + " of " + points + " points)");

        // transr_dll with the records read above, as trans_dll calls it.
        var direct = new double[4];
        var viaTrans = new double[4];
        var entry = new int[2];
        int r1 = NativeMethods.transr_dll(new[] { 5650000.25, 3500000.5, 100.0 }, "Gauss-Krueger", "Gauss-Krueger",
                                          direct, "Bessel", sourceRecord, "GRS80", targetRecord, zone, 0, 0, path);
        int r2 = NativeMethods.trans_dll(5650000.25, 3500000.5, 100.0, 103, 432, path, "E", viaTrans, sourceName,
                                         entry, sourceEllipsoid, sourceType, targetName, targetEllipsoid, targetType);
        Check(r1 == 0 && r2 == 0 && SameBits(direct[0], viaTrans[0]) && SameBits(direct[1], viaTrans[1]),
              "transr_dll with the records gives trans_dll's point");

        var message = new StringBuilder(NativeMethods.MessageSize);
        NativeMethods.transfm_dll(1108, "hoehe.ini", message);
        Check(message.ToString() == Transformer.Message(1108, "hoehe.ini") && message.Length > 20,
              "transfm_dll gives the Transformer's text: " + message);
    }

    static void Failures(string path)
    {
        try
        {
            new Transformer("/nonexistent/systems", 103, 432).Dispose();
            Check(false, "a missing catalogue throws");
        }
        catch (LagetransException e)
        {
            Check(e.Code == 1 && e.Text.Length > 0 && e.File.EndsWith("DEFAULT") && e.Message.StartsWith("code 1: "),
                  "a missing catalogue: " + e.Message);
        }
        try
        {
            new Transformer(path, 103, 999).Dispose();
            Check(false, "an unknown Lagestatus throws");
        }
        catch (LagetransException e)
        {
            Check(e.Code == 93 && e.Lagestatus == 999 && e.Text == Transformer.Message(93, e.File),
                  "an unknown Lagestatus: " + e.Message);
        }
        try
        {
            new SystemDirectory(new string('a', 100)).Dispose();
            Check(false, "a directory text of 100 characters throws");
        }
        catch (LagetransException e)
        {
            Check(e.Code == -3, "a directory text of 100 characters: " + e.Message);
        }

        var t = new Transformer(path, 103, 432, HeightMode.Normal);
        TransformResult r = t.Transform(new[] { 5650000.25, double.NaN, 5650000.25 }, new[] { 3500000.5, 3500000.5, 3500000.5 });
        Check(r.Codes[0] == 0 && r.Codes[1] != 0 && r.Codes[1] < 1000 && r.X[1] == 0 && r.Codes[2] == 0,
              "a batch with a failed point: codes 0, " + r.Codes[1] + ", 0");
        try
        {
            r.ThrowIfAnyFailed();
            Check(false, "ThrowIfAnyFailed throws");
        }
        catch (LagetransException e)
        {
            Check(e.PointIndex == 1 && e.Code == r.Codes[1] && e.Text == t.PointMessage(r.Codes[1]) && e.Text.Length > 0,
                  "ThrowIfAnyFailed: " + e.Message);
        }
        Check(t.CheckSource(5650000.0, 4500000.0, 0.0) == SourceFit.WrongZone, "an easting of zone 4 does not fit zone 3");
        Check(t.DatumStep.StartsWith("grid", StringComparison.Ordinal),
              "the example systems' grids.txt gives 103 to 432 a grid: " + t.DatumStep);
        try
        {
            new Transformer(path, 900, 910, new TransformerOptions { Grids = new[] { "/none.gsb" } }).Dispose();
            Check(false, "a grid that cannot be read throws");
        }
        catch (LagetransException e)
        {
            Check(e.Code == -9 && e.File == "/none.gsb", "a grid that cannot be read: " + e.Message);
        }
        using (var seven = new Transformer(path, 900, 910, new TransformerOptions { Grids = new string[0], GridFallback = true }))
        using (var plain = new Transformer(path, 900, 910))
        {
            var a = new double[4];
            var b = new double[4];
            int codeA = seven.Transform(50.0, 10.0, 100.0, a);
            int codeB = plain.Transform(50.0, 10.0, 100.0, b);
            Check(codeA == codeB && (a[0] != b[0] || a[1] != b[1]) &&
                  seven.DatumStep.IndexOf("grid", StringComparison.Ordinal) < 0,
                  "an empty list of grids gives the seven parameters, not the grid: " + seven.DatumStep);
        }
        t.Dispose();
        t.Dispose();  // twice is fine
        try
        {
            t.Transform(5650000.25, 3500000.5, 100.0, new double[4]);
            Check(false, "a disposed Transformer throws");
        }
        catch (ObjectDisposedException)
        {
            Check(true, "a disposed Transformer throws ObjectDisposedException");
        }
    }

    // One Transformer on several threads, single points and batches: every
    // thread the serial results.
    static void Threads(string path)
    {
        using (var directory = new SystemDirectory(path))
        using (var t = new Transformer(directory, 910, 432, HeightMode.Normal))
        {
            List<double[]> points = PointsIn(directory, 910);
            int n = points.Count;
            var x = new double[n]; var y = new double[n]; var h = new double[n];
            for (int i = 0; i < n; ++i) { x[i] = points[i][0]; y[i] = points[i][1]; h[i] = points[i][2]; }
            TransformResult serial = t.Transform(x, y, h, 1);
            const int threadCount = 8;
            var bad = new int[threadCount];
            var threads = new Thread[threadCount];
            for (int k = 0; k < threadCount; ++k)
            {
                int index = k;
                threads[k] = new Thread(() =>
                {
                    for (int round = 0; round < 20; ++round)
                    {
                        if (index % 2 == 0)
                        {
                            TransformResult r = t.Transform(x, y, h, 2);
                            for (int i = 0; i < n; ++i)
                            {
                                if (!SameBits(r.X[i], serial.X[i]) || !SameBits(r.NormalHeight[i], serial.NormalHeight[i]) ||
                                    r.Codes[i] != serial.Codes[i]) ++bad[index];
                            }
                        }
                        else
                        {
                            var output = new double[4];
                            for (int i = 0; i < n; ++i)
                            {
                                int code = t.Transform(x[i], y[i], h[i], output);
                                if (code != serial.Codes[i] || !SameBits(output[1], serial.Y[i])) ++bad[index];
                            }
                        }
                    }
                });
                threads[k].Start();
            }
            foreach (Thread thread in threads) thread.Join();
            int total = 0;
            foreach (int b in bad) total += b;
            Check(total == 0, threadCount + " threads on one Transformer give the serial results");
        }
    }

    static int Main(string[] args)
    {
        if (args.Length != 3)
        {
            Console.Error.WriteLine("usage: TransformerTests.exe DIRECTORY DUMP FAST_DUMP");
            return 2;
        }
        Dump(args[0], args[1], Evaluation.Reference);
        Dump(args[0], args[2], Evaluation.Fast);
        SevenExports(args[0]);
        Failures(args[0]);
        Threads(args[0]);
        Console.WriteLine(failed + " checks failed");
        return failed == 0 ? 0 : 1;
    }
}
