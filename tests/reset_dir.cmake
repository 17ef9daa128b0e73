# Empties a test's folder: cmake -DDIR=<folder> -P reset_dir.cmake
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
