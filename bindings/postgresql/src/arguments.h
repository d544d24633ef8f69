/* SPDX-License-Identifier: MIT */
/* The arguments every function shares (zone, now, dst) as the library's options. */
#ifndef MORVA_PG_ARGUMENTS_H
#define MORVA_PG_ARGUMENTS_H

#include "postgres.h"

#include "fmgr.h"
#include "morva-time.h"

/* Fills options from the arguments zone, now and dst at positions first, first + 1 and
 * first + 2 of the call, each NULL meaning its default: the session's TimeZone, the start of
 * the transaction, compatible. Raises invalid_parameter_value for a zone that names no zone,
 * an infinite now, or an unknown dst. */
void morva_pg_options(FunctionCallInfo fcinfo, int first, morva_options* options);

#endif
