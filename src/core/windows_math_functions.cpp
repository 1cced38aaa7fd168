// The Windows builds (mingw-w64) take sin, cos, exp, log, pow and atan2
// from the system's C runtime, msvcrt.dll, instead of mingw-w64's own.
//
// mingw-w64 computes these in extended precision with the x87 instructions
// (fsin, fcos, fsincos, fpatan, f2xm1, fyl2x) and rounds the result to
// double. The x87 transcendental instructions are microcode whose last bits
// differ between processors, so that one DLL gave results differing in
// their last bits from one machine to the next, and a result within a few
// nanometres of a rounding boundary was written differently. msvcrt.dll's
// functions are the system's, the same on every processor of a Windows
// installation, as a program built with the system's compiler has them.
//
// The import library keeps msvcrt.dll's entries (__imp_sin, ...) where
// mingw-w64 replaced the functions, so the definitions below, which the
// linker takes before the runtime's archive, call them. Each replaces an
// object of mingw-w64's that defines it alone, so that a program linking
// the static libraries links either. The Windows builds compile with
// -fno-builtin-sin -fno-builtin-cos: otherwise the compiler joins a sine
// and a cosine of one argument into mingw-w64's sincos (x87 code, in an
// object with sincosf and sincosl). expm1, log1p and atanh have no
// counterpart in msvcrt.dll and stay mingw-w64's; the fast evaluation's
// baseline lanes use the first two beyond 0.125 only, the Gauss-Krueger
// series the third once per system.
#if defined(_WIN32) && defined(__MINGW32__)

extern "C" {

extern double (*__imp_sin)(double);
extern double (*__imp_cos)(double);
extern double (*__imp_exp)(double);
extern double (*__imp_log)(double);
extern double (*__imp_pow)(double, double);
extern double (*__imp_atan2)(double, double);

double sin(double x) { return __imp_sin(x); }
double cos(double x) { return __imp_cos(x); }
double exp(double x) { return __imp_exp(x); }
double log(double x) { return __imp_log(x); }
double pow(double x, double y) { return __imp_pow(x, y); }
double atan2(double y, double x) { return __imp_atan2(y, x); }

}  // extern "C"

#endif
