<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ScriptWnd</name>
    <message>
        <source>blockly code, python script to run</source>
        <translation>积木代码，要运行的 Python 脚本</translation>
    </message>
    <message>
        <source>blockly code, single step python script</source>
        <translation>积木代码，单步运行的 Python 脚本</translation>
    </message>
    <message>
        <source>Open file complete</source>
        <translation>打开文件完成</translation>
    </message>
    <message>
        <source>The script %1 is running, force end?</source>
        <translation>脚本 %1 正在运行，是否强制结束？</translation>
    </message>
    <message>
        <source>A script is running, force end?</source>
        <translation>有脚本正在运行，是否强制结束？</translation>
    </message>
    <message>
        <source>Run Script</source>
        <translation>运行脚本</translation>
    </message>
    <message>
        <source>The script has been modified. Do you want to save the script file?</source>
        <translation>脚本已修改，是否保存脚本文件？</translation>
    </message>
    <message>
        <source>no script to run</source>
        <translation>没有可运行的脚本</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Python Script Files(*.py)</source>
        <translation>Python 脚本文件(*.py)</translation>
    </message>
    <message>
        <source>Unable to write the script file %1: %2</source>
        <translation>无法写入脚本文件 %1：%2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
</context>
<context>
    <name>QScriptThread</name>
    <message>
        <source>%1 did not run to its end.</source>
        <translation>%1 未运行到结束。</translation>
    </message>
    <message>
        <source>program error</source>
        <translation>程序错误</translation>
    </message>
    <message>
        <source>Error, unable to connect device!</source>
        <translation>错误，无法连接设备！</translation>
    </message>
    <message>
        <source>save GCode complete!</source>
        <translation>G代码保存完成！</translation>
    </message>
    <message>
        <source>%1 done!</source>
        <translation>%1 完成！</translation>
    </message>
</context>
<context>
    <name>ScratchWidget</name>
    <message>
        <source>A build is still running: wait for its end.</source>
        <translation>编译仍在进行中：请等待其结束。</translation>
    </message>
    <message>
        <source>The Arduino tool did not finish within %1 s and was stopped.</source>
        <translation>Arduino 工具未在 %1 秒内完成，已被停止。</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Build failed or upload failed</source>
        <translation>编译或上传失败</translation>
    </message>
    <message>
        <source>Sketch not found</source>
        <translation>找不到草图文件</translation>
    </message>
    <message>
        <source>Invalid (argument for) commandline option</source>
        <translation>命令行选项（或其参数）无效</translation>
    </message>
    <message>
        <source>Preference passed to --get-pref does not exist</source>
        <translation>传给 --get-pref 的首选项不存在</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The system is missing necessary files!</source>
        <translation>系统缺少必要的文件！</translation>
    </message>
    <message>
        <source>Run error!</source>
        <translation>运行错误！</translation>
    </message>
    <message>
        <source>Error, device cannot connect!</source>
        <translation>错误，无法连接设备！</translation>
    </message>
    <message>
        <source>File transfer failed</source>
        <translation>文件传输失败</translation>
    </message>
    <message>
        <source>Running!</source>
        <translation>正在运行！</translation>
    </message>
    <message>
        <source>file open error</source>
        <translation>文件打开错误</translation>
    </message>
    <message>
        <source>Execute python failed!</source>
        <translation>执行 Python 失败！</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save failed: %1</source>
        <translation>保存失败：%1</translation>
    </message>
    <message>
        <source>Finish save</source>
        <translation>保存完成</translation>
    </message>
    <message>
        <source>error:</source>
        <translation>错误：</translation>
    </message>
    <message>
        <source>Execution complete.</source>
        <translation>执行完成。</translation>
    </message>
</context>
<context>
    <name>UserTextFileTexts</name>
    <message>
        <source>the file is damaged: it was rewritten in place, and its old text could not be read to be put back</source>
        <translation>文件已损坏：它被原地改写，且无法读取旧内容以写回</translation>
    </message>
    <message>
        <source>the file is damaged: it was rewritten in place, and its old text could not be put back (%1)</source>
        <translation>文件已损坏：它被原地改写，且旧内容无法写回（%1）</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 兆字节</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than %2, the most this page opens; it was not read.</source>
        <translation>%1 超过本页面可打开的上限 %2，未读取。</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds a NUL byte or is not UTF-8); it was not read.</source>
        <translation>%1 不是文本文件（含有 NUL 字节或不是 UTF-8 编码），未读取。</translation>
    </message>
    <message>
        <source>%1 could not be read whole: %2</source>
        <translation>无法完整读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, a device or a socket); it was not opened.</source>
        <translation>%1 不是普通文件（而是管道、设备或套接字），未打开。</translation>
    </message>
</context>
<context>
    <name>C2PythonInterface</name>
    <message>
        <source>The program ended: no port is open, so the device command was not sent.</source>
        <translation>程序已结束：没有打开的端口，设备命令未发送。</translation>
    </message>
    <message>
        <source>The program ended: the device command could not be written.</source>
        <translation>程序已结束：无法写入设备命令。</translation>
    </message>
    <message>
        <source>The program ended: the device refused &quot;%1&quot; and answered &quot;%2&quot;.</source>
        <translation>程序已结束：设备拒绝了“%1”，应答为“%2”。</translation>
    </message>
    <message>
        <source>The program ended: the device answered &quot;%1&quot;.</source>
        <translation>程序已结束：设备应答为“%1”。</translation>
    </message>
    <message>
        <source>The program ended: it was stopped.</source>
        <translation>程序已结束：已被停止。</translation>
    </message>
    <message>
        <source>The device command was not sent: the script calls the device too fast.</source>
        <translation>设备命令未发送：脚本调用设备过快。</translation>
    </message>
    <message>
        <source>The program ended: the device did not answer its last line &quot;%1&quot; within %2 s.</source>
        <translation>程序已结束：设备未在 %2 秒内应答最后一行“%1”。</translation>
    </message>
    <message>
        <source>The program ended: the device command was not sent.</source>
        <translation>程序已结束：设备命令未发送。</translation>
    </message>
    <message>
        <source>c funtions are called too fast to be called, pls check your script!</source>
        <translation>设备函数调用过快，请检查您的脚本！</translation>
    </message>
</context>
<context>
    <name>ScriptWaits</name>
    <message>
        <source>Waiting for the arm to answer the script&apos;s last line...</source>
        <translation>正在等待机械臂应答脚本的最后一行...</translation>
    </message>
</context>
<context>
    <name>ScriptReplies</name>
    <message>
        <source>The controller box did not accept the end of the download: the program it holds may not be whole.</source>
        <translation>控制盒未接受下载的结束：其中保存的程序可能不完整。</translation>
    </message>
</context>
<context>
    <name>RecordFileTexts</name>
    <message>
        <source>it is no longer the file the run emptied: another file was put in its place</source>
        <translation>它已不再是运行开始时清空的那个文件：另一个文件被放在了它的位置</translation>
    </message>
    <message>
        <source>it is no longer a regular file (a pipe, a device or a socket)</source>
        <translation>它已不再是普通文件（管道、设备或套接字）</translation>
    </message>
    <message>
        <source>The line could not be recorded in %1: %2</source>
        <translation>无法将该行记录到 %1：%2</translation>
    </message>
</context>
</TS>
