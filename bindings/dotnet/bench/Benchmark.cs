// Time per point from .NET, side by side in one run: trans_dll called once
// per point (the seven exports, every file read again), the Transformer one
// point per call, and the Transformer on arrays on one thread and on all
// cores. DHDN Gauss-Krueger zone 3 (103) to ETRS89 UTM zone 32 (432) with
// normal heights, points spread over zone 3; the Transformer with the seven
// parameters, as trans_dll computes (no datum grid), with the reference and
// the fast evaluation.
//
//   bash bindings/dotnet/bench.sh BUILD_DIR [POINTS]
using System;
using System.Diagnostics;
using System.Text;
using Lagetrans;

static class Benchmark
{
    static double[] x, y, h;

    static void Points(int n)
    {
        x = new double[n]; y = new double[n]; h = new double[n];
        for (int i = 0; i < n; ++i)
        {
            x[i] = 5300000.0 + (i * 7919 % 600000);
            y[i] = 3350000.0 + (i * 104729 % 300000);
            h[i] = i % 900;
        }
    }

    // Best of three runs of work over count points, in microseconds a point.
    static double PerPoint(int count, Action work)
    {
        double best = double.MaxValue;
        for (int run = 0; run < 3; ++run)
        {
            var clock = Stopwatch.StartNew();
            work();
            best = Math.Min(best, clock.Elapsed.TotalMilliseconds * 1000.0 / count);
        }
        return best;
    }

    static int Main(string[] args)
    {
        string directory = args.Length > 0 ? args[0] : "data/systems";
        int n = args.Length > 1 ? int.Parse(args[1]) : 1000000;
        int dllPoints = Math.Min(n, 20000);  // trans_dll reads its files each time
        Points(n);
        var output = new double[4];
        var names = new StringBuilder[6];
        for (int k = 0; k < 6; ++k) names[k] = new StringBuilder(NativeMethods.SystemNameSize);
        var entryCodes = new int[2];
        long checksum = 0;

        double dll = PerPoint(dllPoints, () =>
        {
            for (int i = 0; i < dllPoints; ++i)
            {
                checksum += NativeMethods.trans_dll(x[i], y[i], h[i], 103, 432, directory, "N", output,
                                                    names[0], entryCodes, names[1], names[2], names[3],
                                                    names[4], names[5]);
            }
        });
        var sevenParameters = new TransformerOptions { Heights = HeightMode.Normal, Grids = new string[0] };
        using (var t = new Transformer(directory, 103, 432, sevenParameters))
        {
            double single = PerPoint(n, () =>
            {
                for (int i = 0; i < n; ++i) checksum += t.Transform(x[i], y[i], h[i], output);
            });
            double arrays = PerPoint(n, () => { checksum += t.Transform(x, y, h, 1).Codes[0]; });
            double all = PerPoint(n, () => { checksum += t.Transform(x, y, h, 0).Codes[0]; });
            sevenParameters.Evaluation = Evaluation.Fast;
            double fast, fastAll;
            using (var f = new Transformer(directory, 103, 432, sevenParameters))
            {
                fast = PerPoint(n, () => { checksum += f.Transform(x, y, h, 1).Codes[0]; });
                fastAll = PerPoint(n, () => { checksum += f.Transform(x, y, h, 0).Codes[0]; });
            }
            Console.WriteLine("{0,-44} {1,10} {2,12}", "103 -> 432, normal heights", "points", "us/point");
            Console.WriteLine("{0,-44} {1,10} {2,12:F3}", "trans_dll, one call a point", dllPoints, dll);
            Console.WriteLine("{0,-44} {1,10} {2,12:F3}", "Transformer, one point a call", n, single);
            Console.WriteLine("{0,-44} {1,10} {2,12:F3}", "Transformer, arrays, 1 thread", n, arrays);
            Console.WriteLine("{0,-44} {1,10} {2,12:F3}", "Transformer, arrays, all " + Environment.ProcessorCount + " cores", n, all);
            Console.WriteLine("{0,-44} {1,10} {2,12:F3}", "Transformer fast, arrays, 1 thread", n, fast);
            Console.WriteLine("{0,-44} {1,10} {2,12:F3}", "Transformer fast, arrays, all cores", n, fastAll);
            Console.WriteLine("trans_dll / arrays on 1 thread: {0:F1}x, on all cores: {1:F1}x", dll / arrays, dll / all);
        }
        return checksum == long.MinValue ? 1 : 0;
    }
}
