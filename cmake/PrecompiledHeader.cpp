// The translation unit that the shared precompiled headers are made with; it holds nothing.
