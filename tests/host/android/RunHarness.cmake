cmake_minimum_required(VERSION 3.25)
# Runs the JVM harness and fails on what the Java side cannot see itself:
# the VM's -Xcheck:jni complaints about how the library used JNI, and a
# shipped library that shows the VM more than its load hooks and natives
# (the harness's own natives included: they live only in its test build).
#
# Inputs: JAVA, CLASSES, LIBRARY_DIR (holds the harness's test build),
# LIBRARY (the shipped library), NM, MAIN (the harness class to run), ARGS
# (its arguments, a list).
set(bridge_natives ExitGame getWritablePath onVideoSuccess onVideoFailure)
set(activity_natives onCreate onDestroy onSurfaceCreated onSurfaceChanged onSurfaceDestroyed onFrame onTouchDown
  onTouchMove onTouchUp onTouchCancel onBackPressed onPause onResume onLowMemory)
set(required JNI_OnLoad)
foreach(n IN LISTS bridge_natives)
  list(APPEND required Java_com_vexol_jni_JavaCallCpp_${n})
endforeach()
foreach(n IN LISTS activity_natives)
  list(APPEND required Java_com_vexol_featherpop_NativeGame_${n})
endforeach()
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  # Version nodes of the script itself show up as absolute symbols.
  if(NOT name IN_LIST required AND NOT name STREQUAL "JNI_OnUnload" AND NOT line MATCHES " A ")
    message(FATAL_ERROR "libfeatherpop.so exports ${name}, which the VM has no business seeing")
  endif()
endforeach()
foreach(name IN LISTS required)
  if(NOT symbols MATCHES " ${name}\n")
    message(FATAL_ERROR "libfeatherpop.so does not export ${name}")
  endif()
endforeach()

execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_DIR} -Dfeatherpop.library=featherpop_jnitest
    -cp ${CLASSES} ${MAIN} ${ARGS}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}")
if(err)
  message("${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the JVM harness failed (exit ${rc})")
endif()
if(err MATCHES "WARNING in native method|FATAL ERROR in native method")
  message(FATAL_ERROR "the library broke a JNI rule (see the VM's warnings above)")
endif()
