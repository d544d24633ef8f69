// SPDX-License-Identifier: MIT
// The build identification record. Its values come from build_record_values.h, which the
// configure step writes (cmake/build_record.cmake) after checking that each text fits its
// member; the initialisers below would not compile if one did not, because C++ refuses a
// string literal with no room left for its NUL. Aggregate initialisation zero-fills every
// member past its text, and constinit keeps both objects out of any run-time initialisation,
// so the filled record lands in initialised data and the empty one in zero-filled data.
#include <cstddef>

#include "build_record_values.h"
#include "morva-time.h"

static_assert(sizeof(sw_version_record) == 1860);
static_assert(alignof(sw_version_record) == 1);
static_assert(offsetof(sw_version_record, magic) == 0);
static_assert(offsetof(sw_version_record, release_letter) == 4);
static_assert(offsetof(sw_version_record, release_major) == 5);
static_assert(offsetof(sw_version_record, reserved_6) == 6);
static_assert(offsetof(sw_version_record, release_minor) == 7);
static_assert(offsetof(sw_version_record, reserved_8) == 8);
static_assert(offsetof(sw_version_record, release) == 10);
static_assert(offsetof(sw_version_record, image_type) == 138);
static_assert(offsetof(sw_version_record, build_user) == 170);
static_assert(offsetof(sw_version_record, build_date) == 186);
static_assert(offsetof(sw_version_record, what_string) == 218);
static_assert(offsetof(sw_version_record, banner) == 478);
static_assert(offsetof(sw_version_record, host_what_string) == 990);
static_assert(offsetof(sw_version_record, build_host) == 1506);
static_assert(offsetof(sw_version_record, build_dir) == 1538);
static_assert(offsetof(sw_version_record, label) == 1794);
static_assert(offsetof(sw_version_record, tail_byte) == 1859);

static_assert(MORVA_TIME_RECORD_MAJOR >= 0 && MORVA_TIME_RECORD_MAJOR <= 255);
static_assert(MORVA_TIME_RECORD_MINOR >= 0 && MORVA_TIME_RECORD_MINOR <= 255);

// The magic has no NUL after it, so it is spelt out byte by byte.
constinit sw_version_record morva_fc97fc89_libmorva_time_sw_version = {
    .magic = {'@', 'Q', 'V', 'M'},
    .release_letter = MORVA_TIME_RECORD_LETTER,
    .release_major = MORVA_TIME_RECORD_MAJOR,
    .reserved_6 = 0,
    .release_minor = MORVA_TIME_RECORD_MINOR,
    .reserved_8 = {0, 0},
    .release = MORVA_TIME_RECORD_RELEASE,
    .image_type = MORVA_TIME_RECORD_IMAGE_TYPE,
    .build_user = MORVA_TIME_RECORD_BUILD_USER,
    .build_date = MORVA_TIME_RECORD_BUILD_DATE,
    .what_string = MORVA_TIME_RECORD_WHAT_STRING,
    .banner = MORVA_TIME_RECORD_BANNER,
    .host_what_string = MORVA_TIME_RECORD_HOST_WHAT_STRING,
    .build_host = MORVA_TIME_RECORD_BUILD_HOST,
    .build_dir = MORVA_TIME_RECORD_BUILD_DIR,
    .label = MORVA_TIME_RECORD_LABEL,
    .tail_byte = 5,
};

constinit sw_version_record sw_version = {};
