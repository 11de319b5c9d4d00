/* Preloaded into the programs the tests start in sanitizer builds. Libraries stay mapped
 * until the process ends, so the leak check at exit still finds what a library's globals
 * point to: GLFW's shutdown unloads the GL driver, whose caches would otherwise show up as
 * leaks that cannot even be attributed. */
int dlclose(void* handle) {
	(void)handle;
	return 0;
}
