# The processor time of a wait against a recorder that never answers, against the idle main loop.
if(TARGET harbek_link)
    harbek_bench(bench_waits SOURCES bench_waits.cpp bench_net_peer.cpp LIBS harbek_link)
endif()
