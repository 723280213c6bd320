// The one list of what the leak checker of the sanitizer build is to
// ignore; cmake/vexolt.cmake links it into every test program and every
// program a test runs. Both are memory that a library of the window system
// keeps for the life of the process, not ours to free:
// - Qt's font database reads the fontconfig configuration once and keeps
//   it to the end; fontconfig cannot be shut down under it (it aborts while
//   Qt holds its faces).
// - The D-Bus library keeps a buffer from its first connection, which Qt's
//   X11 platform opens (for accessibility) under Xvfb.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
