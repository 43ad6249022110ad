/* Preloaded into the sanitized test runs only: libraries stay loaded until the process ends. The GL
 * driver and the libraries it opens are unloaded at exit, before the leak check runs, and a leak report
 * from an unloaded library names an "<unknown module>" that no suppression can match; kept loaded, its
 * reports name the library (and are suppressed by name in leaks.supp) or are not leaks at all. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
