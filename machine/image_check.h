// The one check of every image the user named, made before a machine is
// built: the names of run_options' ROM, floppy, hard-disk and cassette lists
// and the files of the host's floppy units. Each image is opened the way
// its system's driver opens it (the same search, for reading or for
// writing) and held to the rules of its kind (core/image_kind.h): a regular,
// readable file, a length its format allows, its format's mark. A name the
// system takes no image for fails too. A system without rows of its own
// has each named image checked as a file only.
#pragma once
#include <string>

#include "core/driver.h"

// 0 when every named image can be used; else 1, with the file and the
// reason recorded (image_problem_set).
int image_check_named(const SystemDriver* driver);

// What the rules of `kind` say of an image: "" when it keeps them, else the
// reason ("not a 48K snapshot (49,179 bytes, not 100)").
std::string image_kind_problem(const ImageKind& kind, const ImageStart& image);
