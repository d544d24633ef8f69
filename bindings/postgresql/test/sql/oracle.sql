-- The functions against morva-date on every case of test/cases.tsv (what the tool gave is in
-- the file MORVA_ORACLE names): once with the zone and now as arguments, once with the zone
-- as the session's TimeZone. A case agrees when morva_parse and morva_try_parse give the
-- tool's instant (to the microsecond, as timestamptz keeps it), or, for a text the tool
-- refused, morva_parse raises 22007 with the tool's message and morva_try_parse gives NULL;
-- and morva_explain gives the tool's report (--explain).
CREATE TABLE oracle (id serial, input text, zone text, now numeric, dst text, seconds numeric,
                     message text, report text);
\getenv oracle_file MORVA_ORACLE
\set copy_oracle '\\copy oracle (input, zone, now, dst, seconds, message, report) FROM ' :'oracle_file'
:copy_oracle

-- The zone as a TimeZone setting: a fixed offset such as +05:30 (east of Greenwich, as the
-- library reads it) is written in POSIX's form, whose sign is the opposite.
CREATE FUNCTION session_setting(zone text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN zone ~ '^[+-]\d\d:\d\d$'
              THEN '<' || zone || '>' || translate(left(zone, 1), '+-', '-+') || substr(zone, 2)
              ELSE zone END
$$;

CREATE FUNCTION outcome(input text, zone text, now numeric, dst text, via_session boolean,
                        OUT seconds numeric, OUT tried numeric, OUT state text,
                        OUT message text, OUT report text)
LANGUAGE plpgsql AS $$
DECLARE
  given_zone text := CASE WHEN via_session THEN NULL ELSE zone END;
BEGIN
  IF via_session THEN
    PERFORM set_config('TimeZone', session_setting(zone), true);
  END IF;
  report := morva_explain(input, given_zone, to_timestamp(now), dst);
  tried := extract(epoch FROM morva_try_parse(input, given_zone, to_timestamp(now), dst));
  seconds := extract(epoch FROM morva_parse(input, given_zone, to_timestamp(now), dst));
EXCEPTION WHEN OTHERS THEN
  GET STACKED DIAGNOSTICS state = RETURNED_SQLSTATE, message = MESSAGE_TEXT;
END
$$;

CREATE TABLE outcomes AS
SELECT o.*, way.via_session, r.seconds AS got, r.tried, r.state, r.message AS got_message,
       r.report AS got_report,
       CASE WHEN o.seconds IS NULL
            THEN r.seconds IS NULL AND r.tried IS NULL AND r.state = '22007'
                 AND r.message = o.message
            ELSE abs(r.seconds - o.seconds) <= 0.0000005 AND r.tried = r.seconds END
       AND rtrim(r.report, E'\n') = rtrim(o.report, E'\n') AS agrees
FROM oracle o CROSS JOIN (VALUES (false), (true)) AS way(via_session),
     LATERAL outcome(o.input, o.zone, o.now, o.dst, way.via_session) r;

SELECT count(*) AS cases, count(seconds) > 0 AS some_parsed, count(message) > 0 AS some_refused,
       count(*) FILTER (WHERE NOT agrees) AS disagreeing
FROM outcomes;

-- Each text with the zones, nows and choices it was read in; every case should agree.
SELECT input, count(*) AS cases, count(*) FILTER (WHERE NOT agrees) AS disagreeing
FROM outcomes GROUP BY input ORDER BY min(id);

-- The cases that disagree, in full.
SELECT input, zone, now, dst, via_session, seconds, got, tried, state, message, got_message,
       report, got_report
FROM outcomes WHERE NOT agrees ORDER BY id, via_session;
