-- A NULL text gives NULL from every function; a NULL zone, now or dst means its default (the
-- session's TimeZone, the transaction's start, compatible), whether given by position, by
-- name or left out.
SET TimeZone = 'America/New_York';
SELECT morva_parse(NULL) IS NULL AS parse, morva_try_parse(NULL) IS NULL AS try_parse,
       morva_explain(NULL) IS NULL AS explain,
       morva_parse(NULL, 'Mars/Olympus', 'infinity', 'sideways') IS NULL AS bad_arguments;

SELECT morva_parse('2026-11-01 01:30', NULL, NULL, NULL) =
         morva_parse('2026-11-01 01:30', 'America/New_York', now(), 'compatible') AS positional,
       morva_parse('2026-11-01 01:30', zone => NULL, dst => NULL) =
         morva_parse('2026-11-01 01:30') AS named,
       morva_parse('2026-11-01 01:30', dst => NULL) =
         morva_parse('2026-11-01 01:30', dst => 'later') - interval '1 hour' AS dst_compatible,
       morva_parse('tomorrow', now => NULL) = morva_parse('tomorrow', now => now()) AS now_default,
       morva_try_parse('tomorow', NULL, NULL, NULL) IS NULL AS try_refused;

-- In a table, row by row.
CREATE TABLE raw (input text, zone text, now timestamptz);
INSERT INTO raw VALUES ('2026-03-04 10:30', NULL, NULL), (NULL, 'UTC', NULL),
                       ('tomorrow', 'Asia/Tokyo', '2026-03-04 15:30Z'),
                       ('2026-03-04 10:30', 'UTC', NULL), (NULL, NULL, NULL);
SET datestyle = ISO;
SELECT input, zone, now, morva_parse(input, zone, now), morva_try_parse(input, zone, now)
FROM raw;
RESET TimeZone;
