# Writes the C++ source that holds every problem's judge files as text, for
# testsets to write into packages: the joined validator, the solutions, the
# statement and the sample, and the checker for CMS (cms_checker.cpp, one for
# the four, listed with each).
#   cmake -DSOURCE_DIR=<project> -DJOINED_DIR=<joined validators> -DOUTPUT=<file>
#         -P embed_files.cmake
set(text "// Made by judge/embed_files.cmake from judge/; not edited by hand.\n")
string(APPEND text "#include \"testsets/programs/judge_files.h\"\n\n")
string(APPEND text "const JudgeFile kJudgeFiles[] = {\n")
set(count 0)
foreach(program wheel kestrin tree tea)
  file(GLOB names RELATIVE ${SOURCE_DIR}/judge/${program} ${SOURCE_DIR}/judge/${program}/*)
  list(SORT names)
  set(paths ${JOINED_DIR}/${program}/validator.cpp ${SOURCE_DIR}/judge/cms_checker.cpp)
  foreach(name ${names})
    list(APPEND paths ${SOURCE_DIR}/judge/${program}/${name})
  endforeach()
  foreach(path ${paths})
    get_filename_component(name ${path} NAME)
    file(READ ${path} content)
    string(APPEND text "    {\"${program}\", \"${name}\", R\"judge_file(${content})judge_file\"},\n")
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()
string(APPEND text "};\n\nconst std::size_t kJudgeFileCount = ${count};\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
