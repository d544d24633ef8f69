// SPDX-License-Identifier: MIT
// record-dump LIBRARY RECORD-FILE: loads LIBRARY by path and writes the 1860 bytes of its
// filled build record to RECORD-FILE, for the scripts that compare records of separate builds
// and check the values that settings put into them.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: record-dump LIBRARY RECORD-FILE\n");
    return 2;
  }
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "record-dump: %s\n", dlerror());
    return 1;
  }
  const void* record = dlsym(handle, "morva_fc97fc89_libmorva_time_sw_version");
  if (record == nullptr) {
    std::fprintf(stderr, "record-dump: no build record in %s\n", argv[1]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || std::fwrite(record, 1, 1860, out) != 1860 || std::fclose(out) != 0) {
    std::fprintf(stderr, "record-dump: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
