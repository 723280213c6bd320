// Linked into every test program. Qt's font database reads the fontconfig
// configuration once and keeps it to the end; fontconfig cannot be shut
// down under it (it aborts while Qt holds its faces), so the few hundred
// bytes fontconfig keeps from its configuration are still there at exit.
// That is not ours to fix: the leak checker of the sanitizer build is told
// to ignore allocations made inside fontconfig.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
