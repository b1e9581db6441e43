target_sources(gzcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/plannermonthview.cpp ${CMAKE_CURRENT_LIST_DIR}/plannermonthview.h
  ${CMAKE_CURRENT_LIST_DIR}/fplan.cpp ${CMAKE_CURRENT_LIST_DIR}/fplan.h)
