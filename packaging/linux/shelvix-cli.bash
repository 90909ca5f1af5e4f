# bash completion for shelvix-cli

_shelvix_cli() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        --output | --to | --catalog | --csv)
            _filedir
            return
            ;;
        --reader)
            _filedir -d
            return
            ;;
        --jobs)
            COMPREPLY=($(compgen -W '1 4 16 64 256' -- "$cur"))
            return
            ;;
    esac

    if ((cword == 1)); then
        COMPREPLY=($(compgen -W 'generate register reader-path backups restore remove export import check --help --version' -- "$cur"))
        return
    fi

    # The options of each command, one line each (a test compares them with
    # --help and the manual page); --help goes with every command.
    local options=
    case ${words[1]} in
        generate) options='--bookinfo --keep-edits --bookinfo-fields --catalog-in-book-dir --output --jobs --quiet --add-to-reader --reader --allow-shrink' ;;
        register) options='--reader' ;;
        restore) options='--to' ;;
        check) options='--catalog --csv --no-sizes --jobs --quiet' ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi

    case ${words[1]} in
        generate | check)
            _filedir -d
            ;;
        register | backups | remove)
            _filedir dat
            ;;
        restore)
            _filedir
            ;;
        export)
            # CATALOG, then the CSV file to write.
            if ((cword == 2)); then
                _filedir dat
            else
                _filedir csv
            fi
            ;;
        import)
            # The CSV file, then CATALOG.
            if ((cword == 2)); then
                _filedir csv
            else
                _filedir dat
            fi
            ;;
    esac
} &&
    complete -F _shelvix_cli shelvix-cli

# ex: filetype=sh
