<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WndTeach</name>
    <message>
        <source>This change cannot be undone: the undo history could not be written.</source>
        <translation>此更改无法撤销：无法写入撤销历史。</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>运动方式</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>J1/X</source>
        <translation>J1/X</translation>
    </message>
    <message>
        <source>J2/Y</source>
        <translation>J2/Y</translation>
    </message>
    <message>
        <source>J3/Z</source>
        <translation>J3/Z</translation>
    </message>
    <message>
        <source>J4/RX</source>
        <translation>J4/RX</translation>
    </message>
    <message>
        <source>J5/RY</source>
        <translation>J5/RY</translation>
    </message>
    <message>
        <source>J6/RZ</source>
        <translation>J6/RZ</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Pause(second)</source>
        <translation>暂停
(秒)</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Accessory</source>
        <translation>附件</translation>
    </message>
    <message>
        <source>AccessoryValue</source>
        <translation>附件值</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>滑轨</translation>
    </message>
    <message>
        <source>Conveyor</source>
        <translation>传送带</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>MOVJ</source>
        <translation>MOVJ</translation>
    </message>
    <message>
        <source>MOVL</source>
        <translation>MOVL</translation>
    </message>
    <message>
        <source>JUMP</source>
        <translation>JUMP</translation>
    </message>
    <message>
        <source>COORD MODE</source>
        <translation>坐标模式</translation>
    </message>
    <message>
        <source>JOINT MODE</source>
        <translation>关节模式</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>相对位置</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>绝对位置</translation>
    </message>
    <message>
        <source>move value</source>
        <translation>移动值</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>running,can not add</source>
        <translation>正在运行，无法添加</translation>
    </message>
    <message>
        <source>running,can not del</source>
        <translation>正在运行，无法删除</translation>
    </message>
    <message>
        <source>running,can not operate</source>
        <translation>正在运行，无法操作</translation>
    </message>
    <message>
        <source>device is not compatible</source>
        <translation>设备不兼容</translation>
    </message>
    <message>
        <source>version is not compatible</source>
        <translation>版本不兼容</translation>
    </message>
    <message>
        <source>running,stop first</source>
        <translation>正在运行，请先停止</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Data Files(*.pmt)</source>
        <translation>数据文件(*.pmt)</translation>
    </message>
    <message>
        <source>The point file could not be written.</source>
        <translation>无法写入点位文件。</translation>
    </message>
    <message>
        <source>The G-code file could not be written.</source>
        <translation>无法写入G代码文件。</translation>
    </message>
    <message>
        <source>Stopped before the end of the table: the G-code file %1 was not written.</source>
        <translation>在表格结束前已停止：G代码文件 %1 未写入。</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>The undo history could not be loaded.</source>
        <translation>无法加载撤销历史。</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>1-100</source>
        <translation>1-100</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重复</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>单步</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>G代码文件(*.gcode)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>没有连接设备</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Please enter a file name</source>
        <translation>请输入文件名</translation>
    </message>
    <message>
        <source>Invalid program name</source>
        <translation>无效的程序名</translation>
    </message>
    <message>
        <source>Lines of the file that could not be read and were skipped: %1</source>
        <translation>无法读取而跳过的文件行数：%1</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>无法打开该文件。</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB, the most a point file may be. It was not opened.</source>
        <translation>文件大于点文件的上限 %1 MB，未打开。</translation>
    </message>
    <message>
        <source>The file holds more than %1 points, the most the table takes. It was not opened.</source>
        <translation>文件中的点数超过表格上限 %1 个，未打开。</translation>
    </message>
    <message>
        <source>The file is not a point file: it is not UTF-8 text. It was not opened.</source>
        <translation>该文件不是点文件：不是 UTF-8 文本。未打开。</translation>
    </message>
    <message>
        <source>The file ends in the middle of a line: it may be cut short. It was not opened.</source>
        <translation>文件在一行的中间结束，可能已被截断。未打开。</translation>
    </message>
    <message>
        <source>The file holds no line of a point file. It was not opened.</source>
        <translation>文件中没有点文件的行。未打开。</translation>
    </message>
    <message>
        <source>The file keeps them: Save asks for a file name.</source>
        <translation>原文件保留这些行：保存时会询问文件名。</translation>
    </message>
    <message>
        <source>Lines whose values the table shows changed: %1 (%2). Line %3: %4.</source>
        <translation>表格中数值显示有变化的行：%1（%2）。第 %3 行：%4。</translation>
    </message>
    <message>
        <source>The file keeps its values: Save asks for a file name.</source>
        <translation>原文件保留其数值：保存时会询问文件名。</translation>
    </message>
    <message>
        <source>The file keeps them and its values: Save asks for a file name.</source>
        <translation>原文件保留这些行及其数值：保存时会询问文件名。</translation>
    </message>
    <message>
        <source>%1 %2 shown as %3</source>
        <translation>%1 %2 显示为 %3</translation>
    </message>
    <message>
        <source>%1 %2 left out</source>
        <translation>%1 %2 已略去</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>（空）</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>trigger value</source>
        <translation>触发值</translation>
    </message>
    <message>
        <source>accessory</source>
        <translation>附件</translation>
    </message>
    <message>
        <source>move kind</source>
        <translation>移动方式</translation>
    </message>
    <message>
        <source>move speed</source>
        <translation>移动速度</translation>
    </message>
    <message>
        <source>Lines whose values the table shows changed: %1 (%2).</source>
        <translation>表格中数值显示有变化的行：%1（%2）。</translation>
    </message>
</context>
</TS>
