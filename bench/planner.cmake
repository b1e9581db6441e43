add_executable(bench_planner ${CMAKE_CURRENT_LIST_DIR}/bench_planner.cpp)
target_link_libraries(bench_planner PRIVATE gzcore)
target_compile_definitions(bench_planner PRIVATE GZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
