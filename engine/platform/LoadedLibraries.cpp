#include "platform/LoadedLibraries.h"

#if defined(__linux__)
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#endif

void platform::keepLoadedLibrariesMapped() {
#if defined(__linux__)
	// Names first: loading (even only looking up) a library while the list is walked would
	// take the loader's lock twice.
	std::vector<std::string> names;
	dl_iterate_phdr(
	    [](dl_phdr_info* info, size_t, void* found) {
		    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
			    static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
		    }
		    return 0;
	    },
	    &names);
	for (const std::string& name : names) {
		// A library already loaded is not loaded again; it only becomes one that stays.
		dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
	}
#endif
}
