// SPDX-License-Identifier: MIT
// The settings that the fuzz targets run under, chosen by the input: zones given as POSIX
// texts, zones read from the zone database's files, TZ unset (the system zone file), and the C
// locale or another one, so that each target meets what programs meet.
#ifndef MORVA_TIME_FUZZ_ENVIRONMENT_H
#define MORVA_TIME_FUZZ_ENVIRONMENT_H

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Eight zones: four POSIX texts, three zone files (one with negative daylight saving, one that
// saves half an hour), and TZ unset.
inline constexpr const char* kFuzzZones[8] = {"UTC0",
                                              "EST5EDT,M3.2.0,M11.1.0",
                                              "NST3:30NDT,M3.2.0,M11.1.0",
                                              "IST-5:30",
                                              "America/New_York",
                                              "Europe/Dublin",
                                              "Australia/Lord_Howe",
                                              nullptr};

// Sets TZ (null: unset) when it differs, and has the platform look it up, since the
// expectations of the targets convert with the platform; the library reads TZ by itself.
inline void use_fuzz_zone(const char* zone) {
  const char* current = std::getenv("TZ");
  const bool same =
      zone == nullptr ? current == nullptr : current != nullptr && std::strcmp(current, zone) == 0;
  if (same) return;
  if (zone == nullptr)
    unsetenv("TZ");
  else
    setenv("TZ", zone, 1);
  tzset();
}

// The C locale, or one whose character classes differ from it: Turkish in ISO-8859-9 (where
// 'I' lowers to a dotless i and bytes above 0x7F are letters) when installed, else C.UTF-8.
inline void use_fuzz_locale(bool other) {
  static const char* const kOther = [] {
    for (const char* name : {"tr_TR.ISO-8859-9", "tr_TR.iso88599", "C.UTF-8", "C.utf8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        std::setlocale(LC_ALL, "C");
        return name;
      }
    }
    return "C";
  }();
  std::setlocale(LC_ALL, other ? kOther : "C");
}

#endif  // MORVA_TIME_FUZZ_ENVIRONMENT_H
