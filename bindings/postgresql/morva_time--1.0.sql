-- SPDX-License-Identifier: MIT
-- morva_time 1.0: the library's modern reading as SQL functions.
\echo Use "CREATE EXTENSION morva_time" to load this file. \quit

-- None is declared STRICT: a NULL zone, now or dst means its default (the session's TimeZone,
-- the transaction's start, compatible), and a NULL text gives NULL. STABLE, as the defaults
-- follow the session and the transaction; PARALLEL SAFE, as workers share both.

CREATE FUNCTION morva_parse(input text, zone text DEFAULT NULL, now timestamptz DEFAULT NULL,
                            dst text DEFAULT 'compatible')
RETURNS timestamptz
AS 'MODULE_PATHNAME', 'pg_morva_parse'
LANGUAGE C STABLE PARALLEL SAFE;

COMMENT ON FUNCTION morva_parse(text, text, timestamptz, text) IS
'the instant a date expression names; an error (22007) for a text it cannot read';

CREATE FUNCTION morva_try_parse(input text, zone text DEFAULT NULL,
                                now timestamptz DEFAULT NULL, dst text DEFAULT 'compatible')
RETURNS timestamptz
AS 'MODULE_PATHNAME', 'pg_morva_try_parse'
LANGUAGE C STABLE PARALLEL SAFE;

COMMENT ON FUNCTION morva_try_parse(text, text, timestamptz, text) IS
'the instant a date expression names, or NULL for a text it cannot read';

CREATE FUNCTION morva_explain(input text, zone text DEFAULT NULL, now timestamptz DEFAULT NULL,
                              dst text DEFAULT 'compatible')
RETURNS text
AS 'MODULE_PATHNAME', 'pg_morva_explain'
LANGUAGE C STABLE PARALLEL SAFE;

COMMENT ON FUNCTION morva_explain(text, text, timestamptz, text) IS
'how a date expression was read: the verdict, the now, the tokens, items and steps';

CREATE FUNCTION morva_find(input text, zone text DEFAULT NULL, now timestamptz DEFAULT NULL,
                           dst text DEFAULT 'compatible')
RETURNS TABLE (start integer, "end" integer, instant timestamptz)
AS 'MODULE_PATHNAME', 'pg_morva_find'
LANGUAGE C STABLE PARALLEL SAFE ROWS 2;

COMMENT ON FUNCTION morva_find(text, text, timestamptz, text) IS
'the date expressions inside a text: each one''s characters [start, end), as substr counts '
'them from 1, and its instant';
