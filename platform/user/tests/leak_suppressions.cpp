// Qt's font database parses the fontconfig configuration once and never
// hands back a few hundred bytes that fontconfig keeps from it; that is not
// ours to fix, so the leak checker of the sanitizer build is told to ignore
// allocations made inside fontconfig.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
