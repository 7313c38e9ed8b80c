#pragma once
#include <QIcon>

// The application icon, drawn in code at the usual icon sizes: a binary block
// and a text page with a two-way arrow between them.
QIcon applicationIcon();
