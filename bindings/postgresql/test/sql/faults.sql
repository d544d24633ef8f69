-- Texts that do not parse raise 22007 (invalid_datetime_format) with the library's message
-- and the fault's column in the detail; morva_try_parse gives NULL for them. Arguments that
-- cannot be used (a zone that names no zone, an unknown dst, an infinite now) raise 22023
-- (invalid_parameter_value) from every function, morva_try_parse included.
SET datestyle = ISO;
SELECT morva_parse('tomorow', 'UTC', '2026-03-04 15:30Z');
\echo :LAST_ERROR_SQLSTATE
SELECT morva_parse('', 'UTC', '2026-03-04 15:30Z');
\echo :LAST_ERROR_SQLSTATE

-- Each fault as a row: its SQLSTATE, message and detail.
CREATE FUNCTION fault(input text, zone text DEFAULT 'UTC',
                      now timestamptz DEFAULT '2026-03-04 15:30Z', dst text DEFAULT NULL,
                      try boolean DEFAULT false)
RETURNS TABLE (sqlstate text, message text, detail text) LANGUAGE plpgsql AS $$
DECLARE
  s text; m text; d text;
BEGIN
  IF try THEN
    PERFORM morva_try_parse(input, zone, now, dst);
  ELSE
    PERFORM morva_parse(input, zone, now, dst);
  END IF;
  RETURN QUERY SELECT 'none'::text, NULL::text, NULL::text;
EXCEPTION WHEN OTHERS THEN
  GET STACKED DIAGNOSTICS s = RETURNED_SQLSTATE, m = MESSAGE_TEXT, d = PG_EXCEPTION_DETAIL;
  RETURN QUERY SELECT s, m, d;
END
$$;

SELECT input, f.sqlstate, f.detail, morva_try_parse(input, 'UTC', '2026-03-04 15:30Z') AS tried
FROM (VALUES ('tomorow'), ('2024'), ('feb 30'), ('10000-01-01'), ('tomorrow tomorrow'),
             ('14:22 Mars/Olympus'), ('10am a'), ('café'), (''), ('10:30 +25:00'), ('((('),
             ('@99999999999999999999')) AS t(input), fault(input) f;
-- With the strict reading off, texts that only warn are read; reject refuses a skipped time.
SELECT * FROM fault('2026-03-08 02:30', 'America/New_York', dst => 'reject');
SELECT * FROM fault('2026-11-01 01:30', 'America/New_York', dst => 'reject');

-- Argument faults, in both functions.
SELECT * FROM fault('tomorrow', 'Mars/Olympus');
SELECT * FROM fault('tomorrow', 'Mars/Olympus', try => true);
SELECT * FROM fault('tomorrow', '');
SELECT * FROM fault('tomorrow', '../../../etc/passwd', try => true);
SELECT * FROM fault('tomorrow', dst => 'sideways');
SELECT * FROM fault('tomorrow', dst => 'sideways', try => true);
SELECT * FROM fault('tomorrow', now => 'infinity');
SELECT * FROM fault('tomorrow', now => '-infinity', try => true);
-- A refused text with a bad argument: the argument is reported.
SELECT * FROM fault('tomorow', 'Mars/Olympus', try => true);
SELECT morva_explain('tomorrow', 'Mars/Olympus');
\echo :LAST_ERROR_SQLSTATE
SELECT morva_parse('tomorrow', dst => 'sideways');
\echo :LAST_ERROR_SQLSTATE

-- The choices are read in any case.
SELECT morva_parse('2026-11-01 01:30', 'America/New_York', dst => 'LATER') =
       morva_parse('2026-11-01 01:30', 'America/New_York', dst => 'later') AS any_case;
