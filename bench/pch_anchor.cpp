// Anchor of the shared benchmark precompiled header.
