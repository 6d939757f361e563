#pragma once

#include <memory>

#include "app/Unit1.h"
#include "lists/Unit2.h"
#include "viewer/Glav.h"

struct AppState;
class Prompts;

// The program's windows, each made once and kept for the whole run.
struct TonalyxWindows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TMain> Main;
    std::unique_ptr<TForm2> Form2;  // made third, hidden until a list shows it
};

// Makes the windows in their start-up order, the start window first, and
// wires them to each other. Nothing is shown and nothing is read.
TonalyxWindows CreateWindows(AppState& state, Prompts& prompts);
