-- Texts of a megabyte: each is read or refused whole, without a crash or a hang, and a
-- message that quotes one is kept short. Around the length at which morva_explain stops
-- copying a text onto the stack (512 bytes) the result is the same.
SET datestyle = ISO;
SET TimeZone = 'UTC';
CREATE TABLE long_texts (name text, input text);
INSERT INTO long_texts VALUES
  ('one word', repeat('a', 1048576)),
  ('digits', repeat('9', 1048576)),
  ('high bytes', repeat('é', 524288)),
  ('blanks, then now', repeat(' ', 1048573) || 'now'),
  ('a long comment', '(' || repeat('x', 1048576) || ') tomorrow'),
  ('1 day, many times', repeat('1 day ', 174763)),
  ('1 day ago, many times', repeat('1 day ago ', 104857));

CREATE FUNCTION refusal(input text, OUT state text, OUT message_length int,
                        OUT message_start text, OUT detail text)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM morva_parse(input, 'UTC', '2026-03-04 15:30Z');
EXCEPTION WHEN OTHERS THEN
  GET STACKED DIAGNOSTICS state = RETURNED_SQLSTATE, message_start = MESSAGE_TEXT,
                          detail = PG_EXCEPTION_DETAIL;
  message_length := length(message_start);
  message_start := left(message_start, 40);
END
$$;

SELECT name, length(input) AS length, r.*,
       morva_try_parse(input, 'UTC', '2026-03-04 15:30Z') AS parsed
FROM long_texts, refusal(input) r;

-- The report on a megabyte text stays a few kilobytes, with its verdict first.
SELECT name, length(morva_explain(input, 'UTC', '2026-03-04 15:30Z')) < 65536 AS bounded,
       split_part(morva_explain(input, 'UTC', '2026-03-04 15:30Z'), E'\n', 1) AS verdict
FROM long_texts;

SELECT n, morva_parse(repeat(' ', n - 3) || 'now', 'UTC', '2026-03-04 15:30Z') AS parsed,
       split_part(morva_explain(repeat(' ', n - 3) || 'now', 'UTC', '2026-03-04 15:30Z'),
                  E'\n', 1) AS verdict,
       (refusal(repeat(' ', n - 3) || 'tomorow')).detail
FROM generate_series(509, 515) AS n;
RESET TimeZone;
