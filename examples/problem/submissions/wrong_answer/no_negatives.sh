#!/bin/sh
# Wrong on purpose: it solves the instance with every negative amount taken as 0. It reads 9.in
# as gen writes it (one operation a line, after the header, the values and the m edges).
awk 'NR == 1 { m = $2 } NR > 2 + m && $3 < 0 { $3 = 0 } { print }' 9.in > own.in
exec pathmax-solver own.in -o 9.out
