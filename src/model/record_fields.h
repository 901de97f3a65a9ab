#pragma once

#include <istream>
#include <ostream>

// The number fields of a composition record: the `t` field (length, principle, stage) and
// the one-number fields `a`, `n` and `p`. Each reader starts after the tag and takes the
// field up to its closing '|'. A field that does not parse is passed over up to that '|',
// and the parts read before the fault are kept, so the fields after it are still read.

// "t5040S11|". The principle is one character written between the two numbers, which a
// reader would mistake for a digit of the length, pass over as a blank or line end, or
// take for the field's end when it is a digit or white space. Such a principle is
// written between single quotes: length 60, principle '2', stage 26 is "t60'2'26|". No
// earlier version wrote a quote, the character after it and a second quote before the
// stage (after the principle it always wrote the stage and then '|'), so every field it
// wrote reads as before, a principle of '\'' or '|' included, and is written back the
// same.
void writeLengthField(std::ostream& out, int length, char principle, int stage);
void readLengthField(std::istream& in, int& length, char& principle, int& stage);

// "a12|", "n2.5|", "p1|": the number is stored only when it reads.
void readNumberField(std::istream& in, int& value);
void readNumberField(std::istream& in, double& value);
