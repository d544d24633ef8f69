-- morva_explain: the report of how a text was read, with the same zone, now and dst as the
-- other functions (the oracle test compares whole reports with morva-date's). Its first line
-- is the verdict and its third what the text gave, both in a fixed form; the rest is for
-- people.
SELECT split_part(r, E'\n', 1) AS verdict, split_part(r, E'\n', 3) AS gave
FROM (VALUES ('tomorrow 5pm'), ('2024-03-10T14:22:01.5Z'), ('@-1'), ('tomorow'), (''),
             ('10:00 IST'), ('2026-11-01 01:30')) AS t(input),
     morva_explain(input, 'America/New_York', '2026-03-04 15:30Z') r;
SELECT split_part(morva_explain('2026-11-01 01:30', 'America/New_York', '2026-03-04 15:30Z',
                                d), E'\n', 1) AS verdict, d AS dst
FROM unnest(ARRAY['compatible', 'earlier', 'later', 'reject']) AS d;
-- With the session's TimeZone and the transaction's start.
SET TimeZone = 'Europe/Dublin';
SELECT split_part(morva_explain('now'), E'\n', 1) =
       format('ok: %s (%s)', to_char(now(), 'YYYY-MM-DD HH24:MI:SS.US"000" TZ'),
              to_char(extract(epoch FROM now()), 'FM9999999999.000000"000"')) AS session_now;
RESET TimeZone;
