gz_add_test(tst_planner ${CMAKE_CURRENT_LIST_DIR}/tst_planner.cpp)
gz_add_test(tst_look ${CMAKE_CURRENT_LIST_DIR}/tst_look.cpp)
