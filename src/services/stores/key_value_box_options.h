#pragma once

// How a box is opened.
struct KeyValueBoxOptions {
    // Deleted values are overwritten with zeros in the file instead of left in its free space,
    // for boxes whose values must not outlive their deletion (see KeyValueBox::checkpoint()).
    bool secureDelete = false;
};
