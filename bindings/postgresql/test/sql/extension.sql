-- The extension installs its functions with the volatility and parallel safety that the
-- planner relies on, none of them STRICT (a NULL zone, now or dst means its default).
CREATE EXTENSION morva_time;
SELECT p.oid::regprocedure AS function, p.provolatile AS volatility, p.proisstrict AS strict,
       p.proparallel AS parallel, p.prorettype::regtype AS returns
FROM pg_proc p JOIN pg_depend d ON d.objid = p.oid AND d.classid = 'pg_proc'::regclass
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'morva_time'
ORDER BY p.proname COLLATE "C";
SELECT pg_get_function_arguments('morva_parse(text, text, timestamptz, text)'::regprocedure);
SELECT pg_get_function_result('morva_find(text, text, timestamptz, text)'::regprocedure);
