-- morva_find: the dates inside a text as rows, against morva-date --find on the cases of
-- test/find_cases.tsv (in the file MORVA_FIND_ORACLE names). The tool gives bytes from 0 with
-- the end excluded; the function gives characters from 1, as substr and position count, so
-- each byte offset is turned into a character position here, through the text's UTF-8 bytes.
SET datestyle = ISO;
CREATE TABLE found (id serial, input text, zone text, now numeric, dst text, start_byte int,
                    end_byte int, seconds numeric);
\getenv find_file MORVA_FIND_ORACLE
\set copy_found '\\copy found (input, zone, now, dst, start_byte, end_byte, seconds) FROM ' :'find_file'
:copy_found

CREATE FUNCTION character_at(input text, byte int) RETURNS int LANGUAGE sql IMMUTABLE AS $$
  SELECT length(convert_from(substring(convert_to(input, 'UTF8') FROM 1 FOR byte), 'UTF8')) + 1
$$;
CREATE TABLE expected AS
SELECT id, input, zone, now, dst, character_at(input, start_byte) AS start,
       character_at(input, end_byte) AS "end", seconds
FROM found WHERE start_byte IS NOT NULL;
CREATE TABLE cases AS SELECT DISTINCT input, zone, now, dst FROM found;
CREATE TABLE got AS
SELECT c.input, c.zone, c.now, c.dst, f.start, f."end", extract(epoch FROM f.instant) AS seconds
FROM cases c, morva_find(c.input, c.zone, to_timestamp(c.now), c.dst) f;

SELECT (SELECT count(*) FROM cases) AS texts,
       (SELECT count(*) FROM expected) > 0 AS the_tool_found_dates,
       (SELECT count(*) FROM got) = (SELECT count(*) FROM expected) AS as_many_found;
-- Every date that one of the two finds and the other does not (to the microsecond).
SELECT 'tool only' AS side, e.input, e.zone, e.dst, e.start, e."end", e.seconds
FROM expected e
WHERE NOT EXISTS (SELECT FROM got g WHERE (g.input, g.zone, g.now, g.dst, g.start, g."end") =
                                          (e.input, e.zone, e.now, e.dst, e.start, e."end")
                                      AND abs(g.seconds - e.seconds) <= 0.0000005)
UNION ALL
SELECT 'function only', g.input, g.zone, g.dst, g.start, g."end", g.seconds
FROM got g
WHERE NOT EXISTS (SELECT FROM expected e WHERE (g.input, g.zone, g.now, g.dst, g.start, g."end") =
                                               (e.input, e.zone, e.now, e.dst, e.start, e."end")
                                           AND abs(g.seconds - e.seconds) <= 0.0000005);

-- A NULL text has no dates; the zone, now and dst default as for morva_parse, and a bad one
-- is an error.
SELECT count(*) FROM morva_find(NULL);
SET TimeZone = 'Asia/Kolkata';
SELECT (SELECT array_agg(instant) FROM morva_find('see you tomorrow at 5pm or friday')) =
       ARRAY[morva_parse('tomorrow at 5pm'), morva_parse('friday')] AS session_defaults;
SELECT * FROM morva_find('tomorrow', 'Mars/Olympus');
SELECT * FROM morva_find('tomorrow', dst => 'sideways');

-- Running text: every date found, each the instant morva_parse gives for its characters
-- alone, so that the positions count characters, not bytes, to the last one of the text.
SELECT count(*) AS dates,
       count(*) FILTER (WHERE instant = morva_parse(substr(t, start, "end" - start), 'UTC',
                                                    '2026-03-04 15:30Z')) AS as_parsed,
       min(start) AS first, max("end") AS last, length(t) AS length
FROM (SELECT repeat('Réunion on friday at 10am, or 2026-03-09T14:00Z? ', 1000) AS t) s,
     morva_find(t, 'UTC', '2026-03-04 15:30Z')
GROUP BY t;
-- A megabyte of it: every date found, and the last ones still where substr finds them (each
-- substr of a multibyte text counts from its start, so only the tail is read back).
SELECT count(*) AS dates,
       count(*) FILTER (WHERE start > length(t) - 490 AND
                              instant = morva_parse(substr(t, start, "end" - start), 'UTC',
                                                    '2026-03-04 15:30Z')) AS tail_as_parsed,
       min(start) AS first, max("end") AS last, length(t) AS length
FROM (SELECT repeat('Réunion on friday at 10am, or 2026-03-09T14:00Z? ', 21400) AS t) s,
     morva_find(t, 'UTC', '2026-03-04 15:30Z')
GROUP BY t;
RESET TimeZone;
