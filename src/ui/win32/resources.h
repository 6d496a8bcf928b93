// The ids of the program's own resources, shared by muravelt.rc.in and
// the code that loads them (a plain macro: the resource compiler reads
// this file too).
#pragma once

// The help window's text: src/ui/common/setumei.txt, UTF-8.
#define MURAVELT_HELP_TEXT 100
