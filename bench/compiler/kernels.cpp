/*
 * Holds the paired kernels: each entry gives the same work in Vorn Basic and in Lua with the same
 * loop counts, so their run times can be set side by side. Every program ends by printing "ms",
 * its elapsed milliseconds and the final value it computed.
 */
#include "kernels.h"

const Kernel kernels[] = {
    {"integer loop",
     "start = MilliSecs()\n"
     "s = 0\n"
     "For i = 1 To 30000000\n"
     "    s = s + ((i Xor (i Shr 3)) And 1023) - (i Mod 7)\n"
     "Next\n"
     "DebugLog \"ms \" + (MilliSecs() - start) + \" \" + s\n",
     "local start = os.clock()\n"
     "local s = 0\n"
     "for i = 1, 30000000 do\n"
     "  s = s + ((i ~ (i >> 3)) & 1023) - (i % 7)\n"
     "end\n"
     "print('ms ' .. math.floor((os.clock() - start) * 1000) .. ' ' .. s)\n"},
    {"float maths",
     "start = MilliSecs()\n"
     "x# = 1 : v# = 0 : dt# = 0.001\n"
     "For i = 1 To 20000000\n"
     "    v = v - x * 4.0 * dt\n"
     "    x = x + v * dt\n"
     "Next\n"
     "DebugLog \"ms \" + (MilliSecs() - start) + \" \" + x\n",
     "local start = os.clock()\n"
     "local x, v, dt = 1.0, 0.0, 0.001\n"
     "for i = 1, 20000000 do\n"
     "  v = v - x * 4.0 * dt\n"
     "  x = x + v * dt\n"
     "end\n"
     "print('ms ' .. math.floor((os.clock() - start) * 1000) .. ' ' .. x)\n"},
    {"array access (sieve)",
     "start = MilliSecs()\n"
     "n = 2000000\n"
     "Dim flags(n)\n"
     "For pass = 1 To 5\n"
     "    For i = 2 To n : flags(i) = 1 : Next\n"
     "    count = 0\n"
     "    For i = 2 To n\n"
     "        If flags(i)\n"
     "            count = count + 1\n"
     "            j = i + i\n"
     "            While j <= n : flags(j) = 0 : j = j + i : Wend\n"
     "        EndIf\n"
     "    Next\n"
     "Next\n"
     "DebugLog \"ms \" + (MilliSecs() - start) + \" \" + count\n",
     "local start = os.clock()\n"
     "local n = 2000000\n"
     "local flags = {}\n"
     "local count = 0\n"
     "for pass = 1, 5 do\n"
     "  for i = 2, n do flags[i] = 1 end\n"
     "  count = 0\n"
     "  for i = 2, n do\n"
     "    if flags[i] ~= 0 then\n"
     "      count = count + 1\n"
     "      local j = i + i\n"
     "      while j <= n do flags[j] = 0; j = j + i end\n"
     "    end\n"
     "  end\n"
     "end\n"
     "print('ms ' .. math.floor((os.clock() - start) * 1000) .. ' ' .. count)\n"},
    {"string building",
     "start = MilliSecs()\n"
     "s$ = \"\"\n"
     "For i = 1 To 20000\n"
     "    s = s + \"piece\"\n"
     "Next\n"
     "n = Len(s)\n"
     "s = \"\"\n"
     "DebugLog \"ms \" + (MilliSecs() - start) + \" \" + n\n",
     "local start = os.clock()\n"
     "local s = ''\n"
     "for i = 1, 20000 do\n"
     "  s = s .. 'piece'\n"
     "end\n"
     "print('ms ' .. math.floor((os.clock() - start) * 1000) .. ' ' .. #s)\n"},
    {"string formatting",
     "start = MilliSecs()\n"
     "total = 0\n"
     "For i = 1 To 2000000\n"
     "    t$ = \"item\" + i + \":\" + (i * 2)\n"
     "    total = total + Len(t)\n"
     "Next\n"
     "t = \"\"\n"
     "DebugLog \"ms \" + (MilliSecs() - start) + \" \" + total\n",
     "local start = os.clock()\n"
     "local total = 0\n"
     "for i = 1, 2000000 do\n"
     "  local t = 'item' .. i .. ':' .. (i * 2)\n"
     "  total = total + #t\n"
     "end\n"
     "print('ms ' .. math.floor((os.clock() - start) * 1000) .. ' ' .. total)\n"},
    {"object iteration",
     "Type Body\n    Field x#, v#\nEnd Type\n"
     "For i = 1 To 1000 : b.Body = New Body : b\\v = i * 0.001 : Next\n"
     "b = Null\n"
     "start = MilliSecs()\n"
     "For frame = 1 To 20000\n"
     "    For b.Body = Each Body\n"
     "        b\\x = b\\x + b\\v\n"
     "    Next\n"
     "Next\n"
     "DebugLog \"ms \" + (MilliSecs() - start) + \" \" + (First Body)\\x\n"
     "Delete Each Body\n",
     "local bodies = {}\n"
     "for i = 1, 1000 do bodies[i] = {x = 0.0, v = i * 0.001} end\n"
     "local start = os.clock()\n"
     "for frame = 1, 20000 do\n"
     "  for _, b in ipairs(bodies) do\n"
     "    b.x = b.x + b.v\n"
     "  end\n"
     "end\n"
     "print('ms ' .. math.floor((os.clock() - start) * 1000) .. ' ' .. bodies[1].x)\n"},
};

// Entry count taken from the table's size, 6 for the entries above, so adding one needs no other
// change.
const int kernelCount = static_cast<int>(sizeof kernels / sizeof kernels[0]);
