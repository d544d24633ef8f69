-- SPDX-License-Identifier: MIT
-- The benchmark's queries (run by bench/run.sh in a server of its own): count(morva_parse(t))
-- over a million distinct ISO 8601 texts against count(t::timestamptz) over the same texts,
-- then over a million mixed texts that the cast cannot read. Each query runs :runs times in
-- turn with the others, in one session, after one run to warm the cache; the table gives each
-- query's median. Without JIT, and serial (no parallel workers) so that the figures compare
-- the functions and not the plans; then the same with four workers.
\set QUIET on
SET max_parallel_workers_per_gather = 0;
SET jit = off;
SET TimeZone = 'America/New_York';
CREATE EXTENSION IF NOT EXISTS morva_time;

-- ISO 8601 as programs write it: a T or a blank, fractions of 0, 3 or 6 digits, Z, an offset
-- or none; every text distinct.
CREATE UNLOGGED TABLE iso AS
SELECT to_char(t, CASE i % 3 WHEN 0 THEN 'YYYY-MM-DD"T"HH24:MI:SS' WHEN 1
                             THEN 'YYYY-MM-DD HH24:MI:SS.MS' ELSE 'YYYY-MM-DD"T"HH24:MI:SS.US' END)
       || (ARRAY['Z', '+05:30', '', '-08:00'])[1 + i % 4] AS t
FROM generate_series(1, 1000000) AS i,
     LATERAL (SELECT timestamp '1990-01-01' + i * interval '17 minutes 3.123457 seconds' AS t) s;

-- Log timestamps (with and without an offset), mail dates and phrases, a quarter each.
CREATE UNLOGGED TABLE mixed AS
SELECT CASE i % 4
         WHEN 0 THEN to_char(t, 'YYYY-MM-DD HH24:MI:SS')
         WHEN 1 THEN to_char(t, 'YYYY-MM-DD HH24:MI:SS') || (ARRAY[' +0100', ' -0500'])[1 + i % 2]
         WHEN 2 THEN to_char(t, 'Dy, DD Mon YYYY HH24:MI:SS') || ' -0500'
         ELSE (ARRAY['tomorrow at 5pm', 'next friday 10am', 'last day of next month',
                     'noon tomorrow', 'in 2 weeks', 'monday next week'])[1 + i % 6]
              || CASE WHEN i % 5 = 0 THEN '' ELSE ' ' || (i % 97) || ' minutes ago' END
       END AS t
FROM generate_series(1, 1000000) AS i,
     LATERAL (SELECT timestamp '1990-01-01' + i * interval '17 minutes 3 seconds' AS t) s;
VACUUM ANALYZE iso;
VACUUM ANALYZE mixed;

\o /dev/null
CREATE TEMP TABLE timings (query text, run int, ms numeric);
CREATE FUNCTION pg_temp.measure(queries text[], runs int) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  q text;
  started timestamptz;
BEGIN
  FOREACH q IN ARRAY queries LOOP
    EXECUTE q;  -- warm
  END LOOP;
  FOR r IN 1..runs LOOP
    FOREACH q IN ARRAY queries LOOP
      started := clock_timestamp();
      EXECUTE q;
      INSERT INTO timings VALUES (q, r, extract(epoch FROM clock_timestamp() - started) * 1000);
    END LOOP;
  END LOOP;
END
$$;

SELECT pg_temp.measure(ARRAY[
  'SELECT count(t::timestamptz) FROM iso',
  'SELECT count(morva_parse(t)) FROM iso',
  'SELECT count(morva_parse(t, ''UTC'')) FROM iso',
  'SELECT count(morva_try_parse(t)) FROM iso',
  'SELECT count(t) FROM iso',
  'SELECT count(morva_parse(t)) FROM mixed',
  'SELECT count(t) FROM mixed'], :runs);

SET max_parallel_workers_per_gather = 4;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
ALTER TABLE iso SET (parallel_workers = 4);
ALTER TABLE mixed SET (parallel_workers = 4);
SELECT pg_temp.measure(ARRAY[
  '/* 4 workers */ SELECT count(t::timestamptz) FROM iso',
  '/* 4 workers */ SELECT count(morva_parse(t)) FROM iso',
  '/* 4 workers */ SELECT count(morva_parse(t)) FROM mixed'], :runs);

\o
\set QUIET off
\pset footer off
SELECT query, round(percentile_cont(0.5) WITHIN GROUP (ORDER BY ms)::numeric, 1) AS median_ms,
       round(percentile_cont(0.5) WITHIN GROUP (ORDER BY ms)::numeric * 1000000 / 1000000)
         AS ns_per_row,  -- a million rows in each table
       round(percentile_cont(0.5) WITHIN GROUP (ORDER BY ms)::numeric /
             (SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY ms) FROM timings
              WHERE query = 'SELECT count(t::timestamptz) FROM iso')::numeric, 2) AS vs_cast
FROM timings GROUP BY query ORDER BY min(run), min(ctid);
