target_sources(gzcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/plannerlayout.cpp ${CMAKE_CURRENT_LIST_DIR}/plannerlayout.h
  ${CMAKE_CURRENT_LIST_DIR}/plannerrows.cpp ${CMAKE_CURRENT_LIST_DIR}/plannerrows.h
  ${CMAKE_CURRENT_LIST_DIR}/plannerpainter.cpp ${CMAKE_CURRENT_LIST_DIR}/plannerpainter.h
  ${CMAKE_CURRENT_LIST_DIR}/plannerparts.cpp ${CMAKE_CURRENT_LIST_DIR}/plannerparts.h
  ${CMAKE_CURRENT_LIST_DIR}/plannermonthview.cpp ${CMAKE_CURRENT_LIST_DIR}/plannermonthview.h
  ${CMAKE_CURRENT_LIST_DIR}/fplan.cpp ${CMAKE_CURRENT_LIST_DIR}/fplan.h)
