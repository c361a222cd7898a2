# Run inside the guest by run_pe32.sh, in its share: every row of "rows",
# each test program in a sealed prefix of its own made afresh from the
# guest's template for this Windows ("arch"), as run_in_fresh_prefix.sh makes
# them on the host. Ends 0 when every row passed.
set -u
arch=$(cat arch)
installer=$(cat installer)
[ "$arch" = wow64 ] || export WINEARCH=win32
status=0
while IFS='|' read -r program filter display environment; do
    name=$program
    program=$program.exe
    template=/zk/$arch/sealed-template
    mode=
    if [ "$display" = display ]; then
        template=/zk/$arch/sealed-display-template
        mode=--display
    fi
    echo "=== $name ($arch): $filter"
    started=$(date +%s)
    row=0
    (
        export GTEST_FILTER="$filter" ZK_ARTIFACTS='C:\zksealed\artifacts' ZK_COPY_ARTIFACTS_TO="$PWD/out/$name-artifacts"
        IFS=,
        for setting in $environment; do export "$setting"; done
        unset IFS
        # The files by their whole paths: the prefix scripts do not run them from here.
        bin=$PWD/bin
        sh tests/support/run_in_fresh_prefix.sh $mode "$template" "/zk/$arch/run-$name" \
            "$bin/$installer" "$bin/$program" $(ls "$bin"/* | grep -v -x -e "$bin/$installer" -e "$bin/$program")
    ) < /dev/null || row=$?
    echo "=== $name ($arch): exit $row after $(( $(date +%s) - started )) s"
    [ $row -eq 0 ] || status=1
done < rows
exit $status
