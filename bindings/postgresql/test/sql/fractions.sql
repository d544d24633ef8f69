-- Fractions of a second: timestamptz keeps microseconds, and the library nanoseconds. The
-- cast's rounding of the same ISO texts is the expectation, ties and carries included.
SET datestyle = ISO;
SET TimeZone = 'UTC';
SELECT input, morva_parse(input), morva_parse(input) = input::timestamptz AS same_as_cast
FROM (VALUES ('2024-03-10T14:22:01.5Z'), ('2024-03-10T14:22:01.123456Z'),
             ('2024-03-10T14:22:01.1234564Z'), ('2024-03-10T14:22:01.1234565Z'),
             ('2024-03-10T14:22:01.1234566Z'), ('2024-03-10T14:22:01.123456500Z'),
             ('2024-03-10T14:22:01.123457500Z'), ('2024-03-10T14:22:01.0000005Z'),
             ('2024-03-10T14:22:01.0000015Z'), ('2024-03-10T14:22:01.0000025Z'),
             ('2024-03-10T14:22:01.999999499Z'), ('2024-03-10T14:22:01.9999995Z'),
             ('2024-12-31T23:59:59.999999999Z'), ('1969-12-31T23:59:59.9999995Z'),
             ('1969-12-31T23:59:59.000000500Z'), ('0001-01-01T00:00:00.0000005Z'),
             ('0001-01-01T00:00:00.0000015Z'), ('9999-12-31T23:59:59.9999995Z'),
             ('2024-03-10T14:22:01.25+01:00'), ('20240310T142201.75Z')) AS t(input);

-- Epoch seconds with a fraction, against to_timestamp, and a now with microseconds.
SELECT morva_parse('@1700000000.25') = to_timestamp(1700000000.25) AS epoch,
       morva_parse('@-1.5') = to_timestamp(-1.5) AS before_1970,
       morva_parse('now', now => '2026-03-04 10:30:00.123456Z') AS now,
       morva_parse('1 second ago', now => '2026-03-04 10:30:00.000001Z') AS second_ago,
       morva_parse('now', now => '1969-12-31 23:59:59.999999Z') AS before_1970_now;
RESET TimeZone;
