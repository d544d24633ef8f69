-- With no zone argument a text is read in the session's TimeZone, and with no now at the
-- transaction's start. PostgreSQL's own cast reads ISO texts in the same zone, and its own
-- date arithmetic gives what the phrases mean, so both are the expectations here.
SET datestyle = ISO;
CREATE TABLE iso_texts (input text);
INSERT INTO iso_texts VALUES
  ('2024-03-10 14:22:01'), ('2024-03-10T14:22:01.5'), ('2024-03-10 14:22:01Z'),
  ('2024-03-10 14:22:01+05:30'), ('2026-07-01 00:00'), ('1969-07-20 20:17'),
  ('1850-06-01 12:00'), ('0001-06-01 00:00:00Z'), ('9999-12-31 12:00:00'),
  -- skipped by the clock in one of the zones below: both move forward by the gap
  ('2026-03-08 02:30'), ('2026-03-29 01:30'), ('2026-10-04 02:15');

CREATE FUNCTION compare_with_cast() RETURNS TABLE (zone text, texts bigint, equal bigint)
LANGUAGE sql STABLE AS $$
  SELECT current_setting('TimeZone'), count(*),
         count(*) FILTER (WHERE morva_parse(input) = input::timestamptz)
  FROM iso_texts
$$;

SET TimeZone = 'America/New_York';
SELECT * FROM compare_with_cast();
SET TimeZone = 'Europe/Dublin';
SELECT * FROM compare_with_cast();
SET TimeZone = 'Australia/Lord_Howe';
SELECT * FROM compare_with_cast();
SET TimeZone = 'UTC';
SELECT * FROM compare_with_cast();
-- Fixed offsets as TimeZone: POSIX's sign, so '+05:30' is five and a half hours west, and
-- an interval is as written.
SET TimeZone = '+05:30';
SELECT * FROM compare_with_cast();
SET TIME ZONE INTERVAL '+05:45';
SELECT * FROM compare_with_cast();
SET TIME ZONE -3;
SELECT * FROM compare_with_cast();
SET TimeZone = 'UTC+5';
SELECT * FROM compare_with_cast();

-- The values themselves, in two zones (the cast's reading beside it).
SET TimeZone = 'Australia/Lord_Howe';
SELECT input, morva_parse(input), input::timestamptz AS cast FROM iso_texts;
SET TimeZone = 'America/New_York';
SELECT input, morva_parse(input), input::timestamptz AS cast FROM iso_texts;

-- A wall time that the clock repeats: the cast takes the later instant, as dst 'later' does;
-- the default, compatible, takes the earlier.
SELECT morva_parse('2026-11-01 01:30', dst => 'later') = '2026-11-01 01:30'::timestamptz AS later,
       morva_parse('2026-11-01 01:30') = '2026-11-01 01:30'::timestamptz - interval '1 hour'
         AS compatible;

-- No now: the transaction's start, as the cast reads 'now', not the clock.
BEGIN;
SELECT pg_sleep(0.01);
SELECT morva_parse('now') = now() AS transaction_start,
       morva_parse('now') = 'now'::timestamptz AS cast_now,
       morva_parse('now') < clock_timestamp() AS not_the_clock;
COMMIT;

-- Phrases with the default now in each zone, against PostgreSQL's date arithmetic in the
-- session's zone (days keep the wall clock there as they do in the library).
CREATE FUNCTION compare_phrases() RETURNS TABLE (zone text, today boolean, tomorrow boolean,
                                                 yesterday boolean, hours_ago boolean,
                                                 minutes boolean)
LANGUAGE sql STABLE AS $$
  SELECT current_setting('TimeZone'),
         morva_parse('today') = date_trunc('day', now()),
         morva_parse('tomorrow') = date_trunc('day', now()) + interval '1 day',
         morva_parse('yesterday') = date_trunc('day', now()) - interval '1 day',
         morva_parse('2 hours ago') = now() - interval '2 hours',
         morva_parse('in 90 minutes') = now() + interval '90 minutes'
$$;
SET TimeZone = 'America/New_York';
SELECT * FROM compare_phrases();
SET TimeZone = 'Europe/Dublin';
SELECT * FROM compare_phrases();
SET TimeZone = 'Australia/Lord_Howe';
SELECT * FROM compare_phrases();
SET TimeZone = 'UTC';
SELECT * FROM compare_phrases();

-- The zone argument: the library's names, where an offset is ISO 8601's (east of Greenwich),
-- and 'local' for the session's TimeZone. Names are as the zone database writes them.
SET TimeZone = 'Australia/Lord_Howe';
SELECT morva_parse('2026-01-01 00:00', '+05:30') = '2026-01-01 00:00+05:30'::timestamptz AS east,
       morva_parse('2026-01-01 00:00', 'local') = '2026-01-01 00:00'::timestamptz AS local,
       morva_parse('2026-01-01 00:00', 'Asia/Kathmandu') =
         '2026-01-01 00:00 Asia/Kathmandu'::timestamptz AS named;
SELECT morva_parse('2026-01-01 00:00', 'australia/lord_howe');

-- A TimeZone the library cannot read in (a POSIX rule with daylight saving and no file) is
-- refused rather than read in another zone; with a zone argument the call works.
SET TimeZone = 'XYZ3ABC';
SELECT morva_parse('2026-01-01 00:00');
SELECT morva_try_parse('2026-01-01 00:00');
SELECT morva_parse('2026-01-01 00:00', 'UTC');
RESET TimeZone;
