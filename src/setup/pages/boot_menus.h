#pragma once

// The boot menu that was asked for during POST. Returns when "Enter Setup" is chosen or nothing boots.
void GraphicalBootMenu();

// The boot menu inside setup: a dialog whose entries boot at once.
void ShowGraphicalBootMenu();
