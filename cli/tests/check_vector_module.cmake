# The tool loads GDAL only with its vector-file module: the tool's own list
# of needed libraries names no GDAL, and a copy of the tool without the
# module beside it refuses a vector file with a message naming the module.
#   cmake -DTOOL=<lagetrans> -DREADELF=<readelf> -DDATA=<data/systems> -DWORK=<dir> -P ...
execute_process(COMMAND ${READELF} -d ${TOOL} OUTPUT_VARIABLE dynamic RESULT_VARIABLE read)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${TOOL}")
endif()
if(dynamic MATCHES "gdal")
  message(FATAL_ERROR "the tool links GDAL itself:\n${dynamic}")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${TOOL} DESTINATION ${WORK})
get_filename_component(name ${TOOL} NAME)
file(WRITE ${WORK}/in.geojson
  "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{},"
  "\"geometry\":{\"type\":\"Point\",\"coordinates\":[3500000.5,5650000.25]}}]}\n")
execute_process(COMMAND ${WORK}/${name} transform -d ${DATA} -s 103 -t 432
                        ${WORK}/in.geojson ${WORK}/out.geojson
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "cannot load the vector-file support lagetrans_vector.so")
  message(FATAL_ERROR "without its module the tool gave ${status}:\n${err}")
endif()
if(EXISTS ${WORK}/out.geojson)
  message(FATAL_ERROR "without its module the tool wrote ${WORK}/out.geojson")
endif()
file(REMOVE_RECURSE ${WORK})
