// transform_points.cs: a C# program over the .NET binding
// (bindings/dotnet/Lagetrans.cs): a file of points transformed in one batch
// on all cores, printed as examples/transform_points.c prints them.
//
//   transform_points.exe DIRECTORY SOURCE TARGET E|N FILE
//
// Build: csc (or Mono's mcs) transform_points.cs Lagetrans.cs, with
// lagetrans.dll and lagetrans_prepared.dll beside the program.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using Lagetrans;

static class TransformPoints
{
    static int Main(string[] args)
    {
        if (args.Length != 5)
        {
            Console.Error.WriteLine("usage: transform_points.exe DIRECTORY SOURCE TARGET E|N FILE");
            return 2;
        }
        var ids = new List<string>();
        var x = new List<double>();
        var y = new List<double>();
        var h = new List<double>();
        foreach (string line in File.ReadLines(args[4]))
        {
            string[] fields = line.Split(new[] { ' ', '\t' }, StringSplitOptions.RemoveEmptyEntries);
            double[] v = new double[3];
            if (line.StartsWith("#") || fields.Length < 4) continue;
            bool numbers = true;
            for (int k = 0; k < 3; ++k)
            {
                numbers &= double.TryParse(fields[k + 1], NumberStyles.Float, CultureInfo.InvariantCulture, out v[k]);
            }
            if (!numbers) continue;
            ids.Add(fields[0]);
            x.Add(v[0]);
            y.Add(v[1]);
            h.Add(v[2]);
        }
        try
        {
            HeightMode heights = args[3].StartsWith("N") ? HeightMode.Normal : HeightMode.Ellipsoidal;
            using (var transformer = new Transformer(args[0], int.Parse(args[1]), int.Parse(args[2]), heights))
            {
                TransformResult r = transformer.Transform(x.ToArray(), y.ToArray(), h.ToArray());
                var f = CultureInfo.InvariantCulture;
                var output = Console.Out;
                for (int i = 0; i < ids.Count; ++i)
                {
                    output.Write(ids[i] + " " + r.X[i].ToString("F4", f) + " " + r.Y[i].ToString("F4", f) + " " +
                                 r.EllipsoidalHeight[i].ToString("F4", f) + " " +
                                 r.NormalHeight[i].ToString("F4", f) + " " + r.Codes[i] + "\n");
                    if (r.Codes[i] != 0) output.Write("  " + transformer.PointMessage(r.Codes[i]) + "\n");
                }
            }
        }
        catch (LagetransException e)
        {
            Console.Error.WriteLine("transform_points: " + e.Message);
            return 1;
        }
        return 0;
    }
}
