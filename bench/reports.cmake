add_executable(bench_reports ${CMAKE_CURRENT_LIST_DIR}/bench_reports.cpp)
target_link_libraries(bench_reports PRIVATE gzcore)
target_compile_definitions(bench_reports PRIVATE GZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
