// The SQLite functions, aggregates and collation through which translated Jet SQL
// runs. The translator decides every type statically and emits these on values in
// their storage form (catalog.h): currency as an integer of ten-thousandths, dates as
// "YYYY-MM-DD HH:MM:SS" text, booleans -1/0. `type` arguments are DAO type numbers
// (value.h) telling a function how to read an argument stored ambiguously.
//
// Every function returns NULL for a NULL argument unless said otherwise. Errors raise a
// SQLite error whose message starts with "jet:<number>:" (for example
// "jet:11:Division por cero"); errorFromSqlite() turns it back into that Jet error.
//
// Collation
//   JETTEXT                     compareText() of text.h
// Text
//   jet_like(value, pattern)    Jet LIKE: * ? # [a-z] [!a] , case-insensitive; 1/0
//   jet_ucase(s) jet_lcase(s)   Latin-aware case change
//   jet_left(s,n) jet_right(s,n) jet_mid(s,start[,n]) jet_len(s)   in characters
//   jet_trim(s) jet_ltrim(s) jet_rtrim(s)   spaces only
//   jet_instr(start, s, find)   1-based, case-insensitive, 0 when absent
//   jet_space(n) jet_string(n, ch) jet_replace(s, find, with) jet_chr(n) jet_asc(s)
// Conversions (to a storage form)
//   jet_cur(x, type)            CCur: any value -> currency units, half to even; text in
//                               the regional form ("1.234,56") or plain ("1234.56")
//   jet_cdbl(x, type)           CDbl -> real (currency units / 10000, date -> serial)
//   jet_clng(x, type)           CLng -> integer, half to even, error 6 outside 32 bits
//   jet_cint(x, type)           CInt -> integer, half to even, error 6 outside 16 bits
//   jet_cdate(x, type)          CDate -> date text; text read as dd/mm/yyyy [hh:mm[:ss]],
//                               yyyy-mm-dd or the storage form; numbers as serials
//   jet_datevalue(x, type)      DateValue: as jet_cdate, time dropped
//   jet_cstr(x, type)           CStr: regional text ("1,5", "15/03/2024", "Verdadero")
//   jet_str(x, type)            Str: leading space for positives, '.' decimal sign
//   jet_val(s)                  Val: leading number of the text, '.' decimal, else 0
//   jet_format(x, type, pattern) Format for the patterns the system uses:
//                               "dd/mm/yyyy", "mm/yyyy", "yyyy", "0000000", "00",
//                               "#,##0.00", "0.00", "Standard", "Fixed", "Short Date"
// Arithmetic (exact for currency)
//   jet_cur_mul(a, b)           currency units * currency units -> units, half to even
//   jet_cur_scale(units, x)     currency units * real -> real (the Jet result is Double)
//   jet_div(a, b)               real division, error 11 on zero
//   jet_intdiv(a, b)            \ : operands rounded to integers, error 11 on zero
//   jet_mod(a, b)               Mod: operands rounded to integers, error 11 on zero
//   jet_pow(a, b)               ^
//   jet_round(x, n)             Round of a real, half to even
//   jet_cur_round(units, n)     Round of currency units to n decimals, half to even
//   jet_int(x) jet_fix(x)       Int (floor) and Fix (toward zero) of a real
//   jet_sgn(x) jet_sqr(x)
// Dates (arguments in date storage form)
//   jet_now() jet_date()        now, and today at midnight
//   jet_date_add(d, days)       date + number of days (real) -> date
//   jet_date_diff_days(a, b)    a - b as a real number of days
//   jet_dateserial(y, m, d)     with Jet's carrying of out-of-range months and days
//   jet_dateadd(interval, n, d) jet_datediff(interval, a, b) jet_datepart(interval, d)
//   jet_weekday(d)              1 = Sunday
// Aggregates
//   jet_first(x) jet_last(x)    first and last value in the group's row order
//   jet_cur_avg(units)          average of currency units -> units, half to even
#pragma once

struct sqlite3;

namespace jet {

// Registers everything above on a fresh connection. Throws Error on failure.
void registerFunctions(sqlite3* db);

} // namespace jet
