-- A parallel query: the workers read the texts with the leader's TimeZone and transaction
-- start, so its rows equal those of the same query run serially in the same transaction.
SET datestyle = ISO;
\set SHOW_CONTEXT never
CREATE TABLE texts AS
SELECT i, input, CASE WHEN i % 7 = 0 THEN input || ' tomorow' ELSE input END AS messy
FROM generate_series(1, 20000) AS i,
     LATERAL (SELECT timestamp '2000-01-01' + i * interval '1 hour 7 minutes 3.5 seconds' AS t) s,
     LATERAL (SELECT CASE i % 5
       WHEN 0 THEN to_char(t, 'YYYY-MM-DD"T"HH24:MI:SS.MS')
       WHEN 1 THEN to_char(t, 'Dy, DD Mon YYYY HH24:MI:SS') || ' +0100'
       WHEN 2 THEN (i % 97) || ' days ago'
       WHEN 3 THEN '@' || (1700000000 + i * 3607)
       ELSE 'next ' || (ARRAY['monday', 'tuesday', 'friday'])[1 + i % 3] || ' ' || (1 + i % 12)
            || 'pm' END AS input) x;
ALTER TABLE texts SET (parallel_workers = 4);
ANALYZE texts;
-- What both runs read: the session's zone and now, and given ones.
CREATE VIEW readings AS
SELECT i, morva_parse(input) AS session,
       morva_try_parse(messy, 'America/New_York', '2026-03-04 15:30Z') AS pinned,
       morva_try_parse(messy, 'Europe/Dublin', dst => 'later') AS dublin,
       morva_explain(messy, 'UTC', '2026-03-04 15:30Z') AS report,
       f.start AS found_start, f."end" AS found_end, f.instant AS found
FROM texts LEFT JOIN LATERAL morva_find(messy || ' or ' || input, 'Asia/Kolkata') f ON true;

BEGIN;
SET LOCAL TimeZone = 'Australia/Lord_Howe';
SET LOCAL max_parallel_workers_per_gather = 0;
CREATE TABLE serial_rows AS SELECT * FROM readings;
SET LOCAL max_parallel_workers_per_gather = 4;
SET LOCAL parallel_setup_cost = 0;
SET LOCAL parallel_tuple_cost = 0;
SET LOCAL min_parallel_table_scan_size = 0;
EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF)
CREATE TABLE parallel_rows AS SELECT * FROM readings;
SELECT (SELECT count(*) FROM serial_rows) AS serial,
       (SELECT count(*) FROM parallel_rows) AS parallel,
       (SELECT count(*) FROM (TABLE serial_rows EXCEPT ALL TABLE parallel_rows) d) AS only_serial,
       (SELECT count(*) FROM (TABLE parallel_rows EXCEPT ALL TABLE serial_rows) d) AS only_parallel,
       (SELECT count(DISTINCT i) FROM serial_rows WHERE pinned IS NULL) AS refused,
       (SELECT count(found) FROM serial_rows) AS found;

-- A text refused in a worker is raised in the leader, with its SQLSTATE and detail.
SELECT count(morva_parse(messy, 'UTC', '2026-03-04 15:30Z')) FROM texts WHERE i = 7;
\echo :LAST_ERROR_SQLSTATE
ROLLBACK;
