/*
 * Builds Vorn Basic source of about the asked number of lines: a five-line header declaring a
 * type, globals and an array, then copies of one 17-line function until the running count reaches
 * the target.
 */
#include "generated_program.h"

std::string generatedProgram(int lines) {
    std::string text =
        "Type Mover\n    Field x#, y#, name$, hits\nEnd Type\n"
        "Global score, title$ = \"bench\"\nDim board(64, 64)\n";
    int count = 8;
    for (int f = 0; count < lines; ++f) {
        // Function f's Return calls work(f − 1); work0 calls itself, as there is no earlier one.
        std::string n = std::to_string(f);
        text += "Function work" + n + "#(a, b# = 1.5, s$ = \"x\")\n"
                "    Local total#, i, label$\n"
                "    For i = 1 To a Step 2\n"
                "        total = total + i * b / (i + 1)\n"
                "        If i Mod 3 = 0 Then label = label + s + i Else score = score + 1\n"
                "        board(i And 63, a And 63) = board(i And 63, a And 63) + i\n"
                "    Next\n"
                "    While total > 100 : total = total / 2 : Wend\n"
                "    For m.Mover = Each Mover\n"
                "        m\\x = m\\x + total : m\\hits = m\\hits + 1\n"
                "    Next\n"
                "    Select a\n"
                "    Case 1, 2 : total = total + 1\n"
                "    Default : total = total - Len(label)\n"
                "    End Select\n"
                "    Return total + work" + std::to_string(f > 0 ? f - 1 : 0) + "(a - 1)\n"
                "End Function\n";
        // 17 is the number of lines one function adds.
        count += 17;
    }
    return text;
}
